/*
 * Builds a fixed-size dialog for one counterparty, fills it from the database and writes it back.
 * The constructor creates and places the controls; Form_Load then sets the captions, hides the
 * bank frame outside edition language 1, loads the row and applies the length limits. The shared
 * CurrentCounterparty.Id links the steps: Form_Load reads it to choose between an edit and an
 * empty form, and typed() reads it again so that OK knows whether to insert or update. The id must
 * therefore keep its value while the dialog is open. Failed saves leave the dialog open with its
 * texts.
 */
#include "counterparties/frmEdycjaKontrahenta.h"

#include "core/data/Environment.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"
#include "counterparties/CounterpartyQueries.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace brivna {

namespace {

// One labelled box of a frame: the label at the left, the box from BoxLeft.
constexpr int BoxLeft = 1860;

// Creates the label and its box as children of the frame and returns the box; the label comes back
// through the reference, so one call sets two members. The label ends 60 before the box: with the
// defaults it is 1860 - 120 - 60 = 1680 wide. It sits 30 lower than the box to line up with the
// text inside.
QLineEdit* LabelledBox(QGroupBox* frame, QLabel*& label, const char* labelName, const char* boxName, int top, int width,
                       int labelLeft = 120, int boxLeft = BoxLeft)
{
    label = New<QLabel>(frame, labelName);
    Place(label, labelLeft, top + 30, boxLeft - labelLeft - 60, 255);
    auto* box = New<QLineEdit>(frame, boxName);
    Place(box, boxLeft, top, width, 300);
    label->setBuddy(box);
    return box;
}

constexpr int DialogWidth = 6600;
constexpr int FrameWidth = 6360;
constexpr int BankFrameTop = 4140;
constexpr int BankFrameHeight = 1260;

}  // namespace

frmEdycjaKontrahenta::frmEdycjaKontrahenta(QWidget* parent) : FormWindow(FormNames::frmEdycjaKontrahenta, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Created in tab order: each box follows its label, so the label's access key reaches it.
    Frame2 = New<QGroupBox>(this, "Frame2");
    Place(Frame2, 120, 60, FrameWidth, 1980);
    txtNazwaSkrocona = LabelledBox(Frame2, Label1, "Label1", "txtNazwaSkrocona", 300, 2100);
    Label10 = New<QLabel>(Frame2, "Label10");
    Place(Label10, BoxLeft + 2220, 330, FrameWidth - BoxLeft - 2220 - 120, 255);
    Label8 = New<QLabel>(Frame2, "Label8");
    Place(Label8, 120, 720, BoxLeft - 180, 255);
    txtOpis = New<QPlainTextEdit>(Frame2, "txtOpis");
    Place(txtOpis, BoxLeft, 690, FrameWidth - BoxLeft - 120, 1110);
    // Without this the Tab key would type a tab into the description instead of moving on to the
    // address boxes.
    txtOpis->setTabChangesFocus(true);
    Label8->setBuddy(txtOpis);

    Frame3 = New<QGroupBox>(this, "Frame3");
    Place(Frame3, 120, 2100, FrameWidth, 1980);
    const int addressWidth = FrameWidth - BoxLeft - 120;
    txtNazwa = LabelledBox(Frame3, Label7, "Label7", "txtNazwa", 300, addressWidth);
    txtAdres = LabelledBox(Frame3, Label2, "Label2", "txtAdres", 690, addressWidth);
    txtMiasto = LabelledBox(Frame3, Label9, "Label9", "txtMiasto", 1080, addressWidth);
    txtTelefon = LabelledBox(Frame3, Label3, "Label3", "txtTelefon", 1470, 2100);

    Frame1 = New<QGroupBox>(this, "Frame1");
    Place(Frame1, 120, BankFrameTop, FrameWidth, BankFrameHeight);
    txtLk = LabelledBox(Frame1, Label4, "Label4", "txtLk", 300, 450);
    // Label4 and the OK button get their texts here because the caption table in Form_Load has no
    // entry for them.
    Label4->setText(QStringLiteral("&Lk"));
    txtBank = LabelledBox(Frame1, Label5, "Label5", "txtBank", 300, 1260, 2520, 4020);
    txtKonto = LabelledBox(Frame1, Label6, "Label6", "txtKonto", 690, addressWidth);

    cmdOk = New<QPushButton>(this, "cmdOk");
    cmdOk->setText(QStringLiteral("&OK"));
    cmdOk->setDefault(true);
    cmdAnuluj = New<QPushButton>(this, "cmdAnuluj");
    // In a dialog a push button with auto-default takes over the Enter key when it gets the focus;
    // switching it off keeps Enter on OK.
    cmdAnuluj->setAutoDefault(false);
    cmdPomoc = New<QToolButton>(this, "cmdPomoc");
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    placeButtons();

    connect(txtOpis, &QPlainTextEdit::textChanged, this, &frmEdycjaKontrahenta::limitDescription);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaKontrahenta::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaKontrahenta::cmdAnuluj_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmEdycjaKontrahenta::cmdPomoc_Click);
}

// The buttons sit below the last frame shown; the dialog ends below them.
void frmEdycjaKontrahenta::placeButtons()
{
    // isHidden() tells whether the frame itself was hidden. isVisible() would not do here, being
    // false for every child until the window is shown. With the frame shown the buttons start at
    // 4140 + 1260 + 120 = 5520 and the dialog is 6015 high; with it hidden they start at 4140 and
    // the height is 4635.
    const int top = (Frame1->isHidden() ? BankFrameTop : BankFrameTop + BankFrameHeight + 120);
    Place(cmdPomoc, 120, top, 450, 375);
    Place(cmdAnuluj, DialogWidth - 120 - 1200 - 120 - 1200, top, 1200, 375);
    Place(cmdOk, DialogWidth - 120 - 1200, top, 1200, 375);
    setFixedSize(Pixels(DialogWidth), Pixels(top + 375 + 120));
}

void frmEdycjaKontrahenta::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmEdycjaKontrahenta1", T::Title},
        {Frame1, "frmEdycjaKontrahenta2"},
        {Label6, "frmEdycjaKontrahenta3"},
        {Label5, "frmEdycjaKontrahenta4"},
        {Frame3, "frmEdycjaKontrahenta5"},
        {Label9, "frmEdycjaKontrahenta6"},
        {Label3, "frmEdycjaKontrahenta7"},
        {Label2, "frmEdycjaKontrahenta8"},
        {Label7, "frmEdycjaKontrahenta9"},
        {Frame2, "frmEdycjaKontrahenta10"},
        {Label10, "frmEdycjaKontrahenta11"},
        {Label8, "frmEdycjaKontrahenta12"},
        {Label1, "frmEdycjaKontrahenta13"},
        {cmdAnuluj, "frmEdycjaKontrahenta14"},
        {cmdPomoc, "frmEdycjaKontrahenta24", T::ToolTip},
    });
    // The bank account is a Polish form of payment: other editions keep its
    // boxes out of sight, filled and stored all the same.
    Frame1->setVisible(Env.EditionLanguage == 1);
    // The constructor placed the buttons with the bank frame still counted as shown, so they are
    // placed again now that its visibility is settled.
    placeButtons();

    // The title from the caption table is replaced by one that tells an edit from a new
    // counterparty.
    if (HandOver.Picked.CurrentCounterparty.Id != 0) {
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKontrahenta21")));
        if (ConnectDatabase()) {
            if (const std::optional<CounterpartyDetails> stored =
                    QueryCounterparty(*SharedDatabase(), HandOver.Picked.CurrentCounterparty.Id))
                fill(*stored);
        }
    } else {
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKontrahenta20")));
    }
    // The limits come after fill(), so the stored texts enter boxes that do not have them yet.
    LimitTypedLength(txtNazwaSkrocona, ShortNameLength);
    for (QLineEdit* box : {txtNazwa, txtAdres, txtMiasto, txtTelefon})
        LimitTypedLength(box, AddressLength);
    LimitTypedLength(txtLk, CheckNumberLength);
    LimitTypedLength(txtBank, BankLength);
    LimitTypedLength(txtKonto, AccountLength);
    // A stored description may be longer than 150 characters. The limit then rises to its length,
    // so that the first keystroke does not cut old text: 180 stored characters give 180, 40 give
    // 150.
    descriptionLimit_ = std::max(DescriptionLength, int(txtOpis->toPlainText().size()));
}

void frmEdycjaKontrahenta::fill(const CounterpartyDetails& c)
{
    txtNazwaSkrocona->setText(c.shortName);
    {
        // setPlainText would otherwise fire textChanged and run limitDescription while
        // descriptionLimit_ is still 150, before Form_Load has raised it for a longer stored text.
        const QSignalBlocker quiet(txtOpis);
        txtOpis->setPlainText(c.description);
    }
    txtNazwa->setText(c.fullName);
    txtAdres->setText(c.street);
    txtMiasto->setText(c.town);
    txtTelefon->setText(c.telephone);
    txtKonto->setText(c.account);
    txtBank->setText(c.bank);
    txtLk->setText(c.checkNumber);
}

CounterpartyDetails frmEdycjaKontrahenta::typed() const
{
    // The values are matched to the struct by position alone, and nine of them are strings, so a
    // swapped pair would still compile. Keep the order of CounterpartyDetails: account, then bank,
    // then check number.
    return {HandOver.Picked.CurrentCounterparty.Id,
            txtNazwaSkrocona->text(),
            txtOpis->toPlainText(),
            txtNazwa->text(),
            txtAdres->text(),
            txtMiasto->text(),
            txtTelefon->text(),
            txtKonto->text(),
            txtBank->text(),
            txtLk->text()};
}

// A multi-line box has no length limit of its own: what goes beyond the limit
// (typed or pasted) is taken back at the cursor, where it came in.
void frmEdycjaKontrahenta::limitDescription() { CutTypedExcess(txtOpis, descriptionLimit_); }

void frmEdycjaKontrahenta::cmdOk_Click()
{
    const CounterpartyDetails counterparty = typed();
    // One blank is a name; only an empty box is refused.
    if (counterparty.shortName.isEmpty()) {
        MyMsgBox(GetText(QStringLiteral("frmEdycjaKontrahenta15")), 1,
                 GetText(QStringLiteral("frmEdycjaKontrahenta16")), 2);
        return;
    }
    auto notSaved = [] {
        MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmEdycjaKontrahenta22"))), 1,
                 GetText(QStringLiteral("frmEdycjaKontrahenta23")), 2);
    };
    if (!ConnectDatabase()) {
        notSaved();
        return;
    }
    Database& db = *SharedDatabase();
    // Only a new counterparty is compared: renaming one to another's name is the user's choice.
    if (counterparty.id == 0 && CountCounterpartiesNamed(db, counterparty.shortName) > 0
        && MyMsgBox(GetText(QStringLiteral("frmEdycjaKontrahenta17")) + u' ' + counterparty.shortName
                        + GetText(QStringLiteral("frmEdycjaKontrahenta18")),
                    2, GetText(QStringLiteral("frmEdycjaKontrahenta19")), 1)
               != 2)
        return;
    // Id 0 means insert, any other id update. The two report failure differently, false from the
    // update and id 0 from the insert, and are brought to one flag here.
    const bool saved =
        counterparty.id != 0 ? UpdateCounterparty(db, counterparty) : InsertCounterparty(db, counterparty) != 0;
    if (!saved) {
        notSaved();
        return;
    }
    accept();
}

void frmEdycjaKontrahenta::cmdAnuluj_Click() { reject(); }

void frmEdycjaKontrahenta::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
