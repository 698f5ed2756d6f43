/*
 * Lets the user edit the stored limit of one category and writes it back on OK. The category
 * arrives in HandOver.Picked.CurrentCategory, which the caller fills before showing the dialog:
 * Kind and Code address it in both the read and the write, while Name is only displayed. The
 * constructor builds and connects the controls, Form_Load then supplies captions, figure and name.
 * The new figure is not put into HandOver, so a caller that shows the limit reads it again after
 * the dialog closes.
 */
#include "categories/frmLimitDlaKategorii.h"

#include "categories/CategoryQueries.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/SharedState.h"
#include "core/ui/AmountField.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MainIcons.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

namespace brivna {

namespace {}  // namespace

frmLimitDlaKategorii::frmLimitDlaKategorii(QWidget* parent) : FormWindow(FormNames::frmLimitDlaKategorii, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(Pixels(4800), Pixels(2040));

    fralimit = New<QGroupBox>(this, "fralimit");
    Place(fralimit, 120, 60, 4560, 1200);
    // This label gets no Place call: its position depends on the frame's translated title, so
    // placeNameAfterTitle sets it at the end of Form_Load.
    lblNazwaKategorii = New<QLabel>(fralimit, "lblNazwaKategorii");
    // The bold font must be on the label before placeNameAfterTitle measures the name with the
    // label's own metrics.
    QFont bold = lblNazwaKategorii->font();
    bold.setBold(true);
    lblNazwaKategorii->setFont(bold);
    lbl = New<QLabel>(fralimit, "lbl");
    lbl->setWordWrap(true);
    Place(lbl, 120, 390, 2400, 510);
    txtLimit = New<QLineEdit>(fralimit, "txtLimit");
    Place(txtLimit, 2640, 450, 1380, 300);
    AttachAmountField(txtLimit);
    lbl->setBuddy(txtLimit);
    cmdKalkulator = New<QToolButton>(fralimit, "cmdKalkulator");
    cmdKalkulator->setIcon(MainIcon(MainIconKind::Calculator));
    // Focus by Tab only: a mouse click on the button leaves the focus in the amount field.
    cmdKalkulator->setFocusPolicy(Qt::TabFocus);
    SetTag(cmdKalkulator, QStringLiteral("e"));  // the profile leaves its face as designed
    Place(cmdKalkulator, 4080, 450, 360, 300);

    cmdPomoc = New<QToolButton>(this, "cmdPomoc");
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    Place(cmdPomoc, 120, 1470, 450, 375);
    cmdOk = New<QPushButton>(this, "cmdOk");
    cmdOk->setText(QStringLiteral("&OK"));
    cmdOk->setDefault(true);
    Place(cmdOk, 2160, 1470, 1200, 375);
    cmdAnuluj = New<QPushButton>(this, "cmdAnuluj");
    // Without this, Cancel would become the default button while it has the focus; now Enter there
    // still presses OK.
    cmdAnuluj->setAutoDefault(false);
    Place(cmdAnuluj, 3480, 1470, 1200, 375);

    connect(cmdKalkulator, &QToolButton::clicked, this, &frmLimitDlaKategorii::cmdKalkulator_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmLimitDlaKategorii::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmLimitDlaKategorii::cmdAnuluj_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmLimitDlaKategorii::cmdPomoc_Click);
}

void frmLimitDlaKategorii::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmLimitDlaKategorii1", T::Title},
        {fralimit, "frmLimitDlaKategorii2"},
        {lbl, "frmLimitDlaKategorii3"},
        {cmdAnuluj, "frmLimitDlaKategorii4"},
        {cmdKalkulator, "frmLimitDlaKategorii5", T::ToolTip},
        {cmdPomoc, "frmLimitDlaKategorii6", T::ToolTip},
    });
    // The trailing space belongs to the title, so the measured title rectangle includes the gap
    // before the category's name. It has to be added before placeNameAfterTitle runs.
    fralimit->setTitle(fralimit->title() + u' ');
    // Without a connection the field shows the same 0 as a category that has no limit.
    const double limit = ConnectDatabase() ? QueryCategoryLimit(*SharedDatabase(), HandOver.Picked.CurrentCategory.Kind,
                                                                HandOver.Picked.CurrentCategory.Code)
                                           : 0.0;
    txtLimit->setText(FormatAmountPlain(limit));
    lblNazwaKategorii->setText(HandOver.Picked.CurrentCategory.Name);
    // Comes last because it measures both the final title and the final name.
    placeNameAfterTitle();
}

void frmLimitDlaKategorii::placeNameAfterTitle()
{
    // Describes the frame to the style as the group box would when painting itself, so that the
    // style returns the rectangle in which the title is really drawn.
    QStyleOptionGroupBox option;
    option.initFrom(fralimit);
    option.text = fralimit->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = fralimit->alignment();
    const QRect title =
        fralimit->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, fralimit);
    const int width = lblNazwaKategorii->fontMetrics().horizontalAdvance(lblNazwaKategorii->text()) + 4;
    // The name starts one pixel after the title and is cut off short of the frame's right edge.
    // With a frame 304 wide and a title ending at 100, at most 304 - 100 - 8 = 196 pixels remain,
    // so a name needing 250 is clipped to 196.
    lblNazwaKategorii->setGeometry(title.right() + 1, title.top(),
                                   std::min(width, fralimit->width() - title.right() - 8), title.height());
    // The frame's line runs behind the title: the name covers it as the caption does.
    lblNazwaKategorii->setAutoFillBackground(true);
}

void frmLimitDlaKategorii::cmdKalkulator_Click() { OpenPopUpCalculator(txtLimit, BelowLimitField); }

void frmLimitDlaKategorii::cmdOk_Click()
{
    // No accepted amount means no write, and the dialog stays open with the text as typed.
    const std::optional<double> limit = AcceptedAmount(txtLimit);
    if (!limit)
        return;
    // The update is tried only when the connection stands; either failure leads to the same
    // message.
    if (!ConnectDatabase()
        || !UpdateCategoryLimit(*SharedDatabase(), HandOver.Picked.CurrentCategory.Kind,
                                HandOver.Picked.CurrentCategory.Code, *limit)) {
        MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmLimitDlaKategorii7"))), 1,
                 GetText(QStringLiteral("frmLimitDlaKategorii8")), 2);
        return;
    }
    // Reached only after a successful write, so an accepted result means the limit is stored.
    accept();
}

void frmLimitDlaKategorii::cmdAnuluj_Click() { reject(); }

void frmLimitDlaKategorii::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
