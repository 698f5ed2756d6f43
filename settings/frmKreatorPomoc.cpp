/*
 * Builds a read-only help page: a side band, three questions with their answers, and pictures of
 * the command buttons the answers speak of. The constructor lays everything out at fixed positions
 * and then calls Form_Load, which fills the created controls with texts by index. On activation
 * the base class acts first, and the band is then painted in the system's selection colours.
 */
#include "settings/frmKreatorPomoc.h"

#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace brivna {

namespace {

// Layout measures in twips. The page starts at 1560 and its questions and lines are 7200 wide, so
// they end at 8760, the same edge as ButtonsRight. Answers end at 1560 + 5900 = 7460, short of the
// leftmost picture at 7620; widening them would run them under the pictures.
constexpr int BandWidth = 1395;
constexpr int PageLeft = 1560;
constexpr int AnswerWidth = 5900;
constexpr int ButtonSize = 350;
constexpr int ButtonsRight = 8760;  // the right edge of each row of pictures

// The system's selection colours, which the side band keeps under every profile.
const QString SelectionColour = QStringLiteral("&H8000000D");
const QString SelectionTextColour = QStringLiteral("&H8000000E");

QLabel* MakeQuestion(QWidget* parent, int index, const char* text, int top)
{
    QLabel* question =
        MakeLabel(parent, Indexed("lblPytanie", index), QString::fromUtf8(text), PageLeft, top, 7200, 285);
    // font() gives read-only access, so a copy is changed and set back.
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    return question;
}

QLabel* MakeAnswer(QWidget* parent, int index, int top, int height)
{
    // The text is left empty for Form_Load to fill. Top alignment keeps a short answer directly
    // under its question, as a label otherwise centres its text vertically.
    QLabel* answer = MakeLabel(parent, Indexed("lblOdpowiedz", index), QString(), PageLeft, top, AnswerWidth, height);
    answer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return answer;
}

}  // namespace

frmKreatorPomoc::frmKreatorPomoc(QWidget* parent) : FormWindow(FormNames::frmKreatorPomoc, parent)
{
    setWindowTitle(QStringLiteral("Podstawowe informacje"));
    setFixedSize(TwipsRect(0, 0, 9000, 6600).size());

    // The side band: its background label, the logo, the product and the page name.
    lblBoczek = MakeLabel(this, QStringLiteral("lblBoczek"), QString(), 0, 0, BandWidth, 6600);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(TwipsRect(240, 240, 915, 915));
    imgLogo->setPixmap(MainIcon(MainIconKind::Logo).pixmap(Pixels(915)));
    SetControlKind(imgLogo, ControlKind::Unpainted);
    lblBoczek1 = MakeLabel(this, QStringLiteral("lblBoczek1"), QStringLiteral("Brivna"), 0, 1320, BandWidth, 330);
    lblBoczek2 = MakeLabel(this, QStringLiteral("lblBoczek2"), QStringLiteral("Informacje podstawowe"), 60, 1680,
                           BandWidth - 120, 600);
    QFont bold = lblBoczek1->font();
    bold.setBold(true);
    lblBoczek1->setFont(bold);
    for (QLabel* band : {lblBoczek, lblBoczek1, lblBoczek2}) {
        band->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        SetTag(band, QStringLiteral("e"));
    }

    // The index serves both the object name and the array slot, and Form_Load uses the same 3 to 5
    // to pair the questions with their texts.
    lblPytanie[3] = MakeQuestion(this, 3, "Co to jest transakcja ?", 240);
    lblOdpowiedz[3] = MakeAnswer(this, 3, 585, 1935);
    Line2[0] = MakeLine(this, Indexed("Line2", 0), PageLeft, 2610, 7200);
    lblPytanie[4] = MakeQuestion(this, 4, "Co to jest transfer ?", 2760);
    lblOdpowiedz[4] = MakeAnswer(this, 4, 3105, 1095);
    Line2[1] = MakeLine(this, Indexed("Line2", 1), PageLeft, 4290, 7200);
    lblPytanie[5] = MakeQuestion(this, 5, "Co to jest szablon?", 4440);
    lblOdpowiedz[5] = MakeAnswer(this, 5, 4785, 855);

    // The pictures of the command-bar buttons, right-aligned beside their answers.
    const struct {
        int index;
        MainIconKind picture;
        int top;
        int fromRight;  // place in its row, counted from the right
    } pictures[] = {
        {0, MainIconKind::NewIncome, 585, 1},         {1, MainIconKind::NewExpense, 585, 0},
        {2, MainIconKind::NewTransfer, 3105, 0},      {8, MainIconKind::IncomeTemplates, 4785, 2},
        {7, MainIconKind::ExpenseTemplates, 4785, 1}, {6, MainIconKind::TransferTemplates, 4785, 0},
    };
    for (const auto& p : pictures) {
        // Each place to the left moves a picture by 395 twips, its width of 350 and a gap of 45.
        // With the right edge at 8760, place 0 starts at 8410, place 1 at 8015 and place 2 at
        // 7620.
        QPushButton* button =
            MakeButton(this, Indexed("cmdMenu", p.index), QString(),
                       ButtonsRight - (p.fromRight + 1) * ButtonSize - p.fromRight * 45, p.top, ButtonSize, ButtonSize);
        button->setIcon(MainIcon(p.picture));
        // Five pixels smaller than the button in both directions, which leaves room for its
        // border.
        button->setIconSize(QSize(Pixels(ButtonSize) - 5, Pixels(ButtonSize) - 5));
        // The pictures have no click handler, and without focus they are skipped by the Tab key,
        // which leaves it to the closing button.
        button->setFocusPolicy(Qt::NoFocus);
        SetTag(button, QStringLiteral("e"));
        // Slots 0, 1, 2, 6, 7 and 8 are filled here. Form_Load sets tooltips on exactly these, so
        // a change to the table must be matched there.
        cmdMenu[std::size_t(p.index)] = button;
    }

    Line1 = MakeLine(this, QStringLiteral("Line1"), PageLeft, 5850, 7200);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("&Zamknij"), 7440, 6030, 1320, 420);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmKreatorPomoc::cmdAnuluj_Click);
    Form_Load();
}

void frmKreatorPomoc::Form_Load()
{
    ApplyCaptions({
        {this, "frmKreatorPomoc1", Caption::Target::Title},
        {cmdMenu[0], "frmKreatorPomoc2", Caption::Target::ToolTip},
        {cmdMenu[1], "frmKreatorPomoc3", Caption::Target::ToolTip},
        {cmdMenu[2], "frmKreatorPomoc4", Caption::Target::ToolTip},
        {cmdMenu[6], "frmKreatorPomoc5", Caption::Target::ToolTip},
        {cmdMenu[7], "frmKreatorPomoc6", Caption::Target::ToolTip},
        {cmdMenu[8], "frmKreatorPomoc7", Caption::Target::ToolTip},
        {cmdAnuluj, "frmKreatorPomoc8"},
        {lblBoczek2, "frmKreatorPomoc9"},
        {lblPytanie[5], "frmKreatorPomoc10"},
        {lblPytanie[4], "frmKreatorPomoc11"},
        {lblPytanie[3], "frmKreatorPomoc12"},
        {lblBoczek1, "frmKreatorPomoc21"},
    });
    const QString paragraph = QStringLiteral("\n\n");  // an empty line between paragraphs
    // The first answer is three paragraphs, while the other two join their parts with spaces into
    // one running text. The joined texts are set here because ApplyCaptions takes a single key for
    // each entry.
    lblOdpowiedz[3]->setText(TextOf("frmKreatorPomoc13", "") + paragraph + TextOf("frmKreatorPomoc14", "") + paragraph
                             + TextOf("frmKreatorPomoc15", ""));
    lblOdpowiedz[4]->setText(TextOf("frmKreatorPomoc16", "") + u' ' + TextOf("frmKreatorPomoc17", "") + u' '
                             + TextOf("frmKreatorPomoc18", ""));
    lblOdpowiedz[5]->setText(TextOf("frmKreatorPomoc19", "") + u' ' + TextOf("frmKreatorPomoc20", ""));
}

void frmKreatorPomoc::Form_Activate()
{
    // The base class call comes first, so that the band's own colours below are applied last and
    // remain. They are set again on each activation for the same reason.
    FormWindow::Form_Activate();
    for (QLabel* band : {lblBoczek, lblBoczek1, lblBoczek2})
        SetControlBackColour(band, SelectionColour);
    // Only these two labels need a text colour, since lblBoczek is an empty background.
    SetControlForeColour(lblBoczek1, SelectionTextColour);
    SetControlForeColour(lblBoczek2, SelectionTextColour);
}

// The page changes nothing, so its only button simply closes it with accept().
void frmKreatorPomoc::cmdAnuluj_Click() { accept(); }

}  // namespace brivna
