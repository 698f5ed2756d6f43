/*
 * Builds the account dialog, fills it and stores what the user entered. The constructor makes the
 * controls, and Form_Load, which needs them, sets the captions and fills the boxes from the stored
 * row or with the defaults of a new account. CurrentAccount.Id decides between editing and
 * creating both on loading and on OK, so it must not change while the dialog is open. The selected
 * kind decides which amount rows are enabled, and this is worked out again after loading and on
 * each click on a kind. OK checks the name, then the amounts, then a repeated name, and closes the
 * dialog only after a successful save.
 */
#include "accounts/frmEdycjaKonta.h"

#include "accounts/AccountQueries.h"
#include "core/data/Environment.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/SharedState.h"
#include "core/ui/AmountField.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace brivna {

namespace {

QLabel* NewWrappedLabel(QWidget* parent, const QString& name)
{
    auto* label = New<QLabel>(parent, name);
    label->setWordWrap(true);
    return label;
}

// A small pocket calculator, the picture of the calculator buttons.
QIcon CalculatorIcon()
{
    QPixmap pixmap(16, 16);
    // A new QPixmap holds undefined pixels, so it has to be cleared before anything is drawn on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(230, 230, 225));
    // The half coordinates put the one-pixel outline on whole pixels: a line at 2.5 covers 2 to 3.
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(190, 220, 190));
    p.drawRect(QRectF(4.5, 2.5, 7, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    // Nine keys, 1.6 wide and 2.5 apart. The columns start at 4.5, 7 and 9.5 and the rows at 7,
    // 9.5 and 12, so the last key ends at 11.1 by 13.6, inside the body that reaches 13.5 by 15.5.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(4.5 + column * 2.5, 7 + row * 2.5, 1.6, 1.6));
    }
    return QIcon(pixmap);
}

// The fields a kind of account offers: opening balance, opening debt, overdraft.
struct KindFields {
    // All fields start as not offered, and FieldsOfKind relies on this for a kind it does not
    // know.
    bool opening = false;
    bool debt = false;
    bool limit = false;
};

KindFields FieldsOfKind(int kind)
{
    // The braces below give opening, debt and limit in that order. Kind 0, when no option is
    // selected, ends in the default and offers none of them.
    switch (kind) {
    case 1:  // cash
    case 4:  // deposits
        return {true, false, false};
    case 2:  // bank
    case 6:  // other
        return {true, true, true};
    case 3:  // credit cards
    case 5:  // loans
        return {false, true, true};
    default:
        return {};
    }
}

}  // namespace

frmEdycjaKonta::frmEdycjaKonta(QWidget* parent) : FormWindow(FormNames::frmEdycjaKonta, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The measures of this window are given in twips and turned into pixels.
    setFixedSize(Pixels(6600), Pixels(7620));

    Frame3 = New<QGroupBox>(this, QStringLiteral("Frame3"));
    Place(Frame3, 120, 60, 6360, 1500);
    Label1 = New<QLabel>(Frame3, QStringLiteral("Label1"));
    Place(Label1, 120, 300, 1560, 255);
    txtNazwaKonta = New<QLineEdit>(Frame3, QStringLiteral("txtNazwaKonta"));
    Place(txtNazwaKonta, 1740, 270, 2340, 300);
    // The buddy lets a shortcut letter in the label's caption move the focus to the box.
    Label1->setBuddy(txtNazwaKonta);
    Label7 = New<QLabel>(Frame3, QStringLiteral("Label7"));
    Place(Label7, 4200, 300, 2040, 255);
    Label8 = New<QLabel>(Frame3, QStringLiteral("Label8"));
    Place(Label8, 120, 690, 1560, 255);
    txtOpisKonta = New<QLineEdit>(Frame3, QStringLiteral("txtOpisKonta"));
    Place(txtOpisKonta, 1740, 660, 4500, 300);
    Label8->setBuddy(txtOpisKonta);
    Label9 = New<QLabel>(Frame3, QStringLiteral("Label9"));
    Place(Label9, 120, 1080, 1560, 255);
    lblDataUtworzenia = New<QLabel>(Frame3, QStringLiteral("lblDataUtworzenia"));
    Place(lblDataUtworzenia, 1740, 1080, 4500, 255);

    frmRodzaj = New<QGroupBox>(this, QStringLiteral("frmRodzaj"));
    Place(frmRodzaj, 120, 1680, 6360, 2580);
    // Buttons are stored under their kind, so slot 0 of optRodzaj stays null. The rows are 345
    // apart: kind 1 stands at 300 and kind 6 at 300 + 5 * 345 = 2025.
    for (int kind = 1; kind <= 6; ++kind) {
        const int top = 300 + (kind - 1) * 345;
        auto* option = New<QRadioButton>(frmRodzaj, QStringLiteral("optRodzaj_%1").arg(kind));
        Place(option, 120, top, 1620, 285);
        optRodzaj[std::size_t(kind)] = option;
        connect(option, &QRadioButton::clicked, this, [this, kind] { optRodzaj_Click(kind); });
        // The explanations are numbered against the order of the kinds: kind 1 has 0, then kinds 2
        // to 6 have 5, 4, 3, 2 and 1. Form_Load pairs its captions with these same numbers.
        const int explanation = kind == 1 ? 0 : 7 - kind;
        QLabel* label = New<QLabel>(frmRodzaj, QStringLiteral("Label3_%1").arg(explanation));
        // The last kind's explanation, the longest, may take two lines.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The taller last label starts at 2070 and ends at 2520, still within the frame's height
        // of 2580.
        Place(label, 1860, top + 45, 4380, kind == 6 ? 450 : 240);
        Label3[std::size_t(explanation)] = label;
    }

    // Builds one amount row: label, box and calculator button. The last three parameters are
    // references to the member pointers, so the call itself sets the members that Form_Load and
    // the handlers use later.
    auto amountRow = [this](QGroupBox* frame, int top, const QString& label, const QString& box, const QString& button,
                            QLabel*& labelOut, QLineEdit*& boxOut, QToolButton*& buttonOut) {
        labelOut = NewWrappedLabel(frame, label);
        // The label starts 60 above its box and is 480 high, which leaves room for a caption that
        // wraps.
        Place(labelOut, 120, top - 60, 4200, 480);
        boxOut = New<QLineEdit>(frame, box);
        Place(boxOut, 4440, top, 1365, 300);
        AttachAmountField(boxOut);
        buttonOut = New<QToolButton>(frame, button);
        Place(buttonOut, 5850, top, 330, 300);
        buttonOut->setIcon(CalculatorIcon());
        // The button can be reached with Tab but does not take the focus on a mouse click, so the
        // focus stays in the box where the user was typing.
        buttonOut->setFocusPolicy(Qt::TabFocus);
        SetTag(buttonOut, QStringLiteral("e"));  // the profile leaves its face as designed
    };
    frmBO = New<QGroupBox>(this, QStringLiteral("frmBO"));
    Place(frmBO, 120, 4380, 6360, 1440);
    amountRow(frmBO, 360, QStringLiteral("lblWinien"), QStringLiteral("txtWinien"), QStringLiteral("cmdKalkulatorWn"),
              lblWinien, txtWinien, cmdKalkulatorWn);
    amountRow(frmBO, 900, QStringLiteral("lblMa"), QStringLiteral("txtMa"), QStringLiteral("cmdKalkulatorMa"), lblMa,
              txtMa, cmdKalkulatorMa);
    frmLimit = New<QGroupBox>(this, QStringLiteral("frmLimit"));
    Place(frmLimit, 120, 5940, 6360, 900);
    amountRow(frmLimit, 360, QStringLiteral("lblLimit"), QStringLiteral("txtLimit"),
              QStringLiteral("cmdKalkulatorLimit"), lblLimit, txtLimit, cmdKalkulatorLimit);

    cmdPomoc = New<QToolButton>(this, QStringLiteral("cmdPomoc"));
    Place(cmdPomoc, 120, 7080, 450, 375);
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    cmdOk = New<QPushButton>(this, QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("&OK"));
    Place(cmdOk, 3960, 7080, 1200, 375);
    cmdOk->setDefault(true);
    cmdAnuluj = New<QPushButton>(this, QStringLiteral("cmdAnuluj"));
    Place(cmdAnuluj, 5280, 7080, 1200, 375);
    // Without this, Cancel would become the default button when it gets the focus, and Enter would
    // no longer mean OK.
    cmdAnuluj->setAutoDefault(false);

    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaKonta::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaKonta::cmdAnuluj_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmEdycjaKonta::cmdPomoc_Click);
    connect(cmdKalkulatorWn, &QToolButton::clicked, this, &frmEdycjaKonta::cmdKalkulatorWn_Click);
    connect(cmdKalkulatorMa, &QToolButton::clicked, this, &frmEdycjaKonta::cmdKalkulatorMa_Click);
    connect(cmdKalkulatorLimit, &QToolButton::clicked, this, &frmEdycjaKonta::cmdKalkulatorLimit_Click);
}

void frmEdycjaKonta::Form_Load()
{
    using T = Caption::Target;
    // The window title set here is provisional: both branches below replace it, with one text for
    // editing and another for a new account.
    ApplyCaptions({
        {this, "frmEdycjaKonta1", T::Title}, {frmLimit, "frmEdycjaKonta2"},
        {lblLimit, "frmEdycjaKonta3"},       {cmdAnuluj, "frmEdycjaKonta4"},
        {frmBO, "frmEdycjaKonta5"},          {lblMa, "frmEdycjaKonta6"},
        {Frame3, "frmEdycjaKonta7"},         {Label9, "frmEdycjaKonta8"},
        {Label7, "frmEdycjaKonta9"},         {Label8, "frmEdycjaKonta10"},
        {Label1, "frmEdycjaKonta11"},        {frmRodzaj, "frmEdycjaKonta12"},
        {optRodzaj[1], "frmEdycjaKonta13"},  {optRodzaj[2], "frmEdycjaKonta14"},
        {optRodzaj[3], "frmEdycjaKonta15"},  {optRodzaj[4], "frmEdycjaKonta16"},
        {optRodzaj[5], "frmEdycjaKonta17"},  {optRodzaj[6], "frmEdycjaKonta18"},
        {Label3[5], "frmEdycjaKonta19"},     {Label3[4], "frmEdycjaKonta20"},
        {Label3[3], "frmEdycjaKonta21"},     {Label3[2], "frmEdycjaKonta22"},
        {Label3[1], "frmEdycjaKonta23"},     {Label3[0], "frmEdycjaKonta24"},
        {lblWinien, "frmEdycjaKonta32"},     {cmdPomoc, "frmEdycjaKonta33", T::ToolTip},
    });

    int kind = 0;
    // The id comes from the caller through the shared state, so it has to be set before the dialog
    // is loaded.
    if (HandOver.Picked.CurrentAccount.Id != 0) {
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKonta31")));
        // SharedDatabase() is used only after ConnectDatabase() has succeeded. Without a
        // connection or a row, the boxes stay empty and kind stays 0, so no option is selected.
        const std::optional<AccountDetails> account =
            ConnectDatabase() ? QueryAccount(*SharedDatabase(), HandOver.Picked.CurrentAccount.Id) : std::nullopt;
        if (account) {
            txtNazwaKonta->setText(account->name);
            txtOpisKonta->setText(account->description);
            txtWinien->setText(FormatAmountPlain(account->opening));
            txtMa->setText(FormatAmountPlain(account->debt));
            txtLimit->setText(FormatAmountPlain(account->limit));
            lblDataUtworzenia->setText(FormatDateWithPattern(account->created, Env.pubFormatDaty_ddsmmmmsyyyy));
            kind = account->kind;
        }
    } else {
        // The browser proposes this kind from the node that was selected; the user can still
        // choose another.
        kind = HandOver.Picked.CurrentAccount.Kind;
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKonta30")));
        txtMa->setText(FormatAmountPlain(0));
        txtWinien->setText(FormatAmountPlain(0));
        txtLimit->setText(FormatAmountPlain(0));
        lblDataUtworzenia->setText(FormatDateWithPattern(HandOver.Period.WorkingDate, Env.pubFormatDaty_ddsmmmmsyyyy));
    }
    // A stored text is shown whole; typing stops at the limit.
    LimitTypedLength(txtNazwaKonta, NameLength);
    LimitTypedLength(txtOpisKonta, DescriptionLength);
    // The range check protects the array: slot 0 holds a null pointer and there is no slot above
    // 6.
    if (kind >= 1 && kind <= 6)
        optRodzaj[std::size_t(kind)]->setChecked(true);
    // setChecked does not emit clicked, so the handler of the options has not run and the rows
    // must be set here. This also covers the case where no kind was selected.
    ApplyAccountKindFields();
}

void frmEdycjaKonta::Form_Activate()
{
    // Every box shows its amount with two decimals whenever the dialog is shown.
    for (QLineEdit* box : {txtWinien, txtMa, txtLimit})
        FormatAmountField(box);
    // The base class has its own work on activation, so the override must pass the call on.
    FormWindow::Form_Activate();
}

int frmEdycjaKonta::SelectedKind() const
{
    // Radio buttons in one group box exclude each other, so the first checked one found is the
    // only one.
    for (int kind = 1; kind <= 6; ++kind) {
        if (optRodzaj[std::size_t(kind)]->isChecked())
            return kind;
    }
    return 0;
}

// The index is not needed: clicked arrives after the button has been checked, so SelectedKind()
// already sees the new choice.
void frmEdycjaKonta::optRodzaj_Click(int) { ApplyAccountKindFields(); }

// A disabled box keeps its amount, and the amount is stored with the account.
void frmEdycjaKonta::ApplyAccountKindFields()
{
    // Label, box and button of a row change together. Choosing kind 3, for example, enables the
    // debt and limit rows and disables the opening balance.
    const KindFields fields = FieldsOfKind(SelectedKind());
    for (QWidget* control :
         {static_cast<QWidget*>(lblLimit), static_cast<QWidget*>(txtLimit), static_cast<QWidget*>(cmdKalkulatorLimit)})
        control->setEnabled(fields.limit);
    for (QWidget* control :
         {static_cast<QWidget*>(lblWinien), static_cast<QWidget*>(txtWinien), static_cast<QWidget*>(cmdKalkulatorWn)})
        control->setEnabled(fields.opening);
    for (QWidget* control :
         {static_cast<QWidget*>(lblMa), static_cast<QWidget*>(txtMa), static_cast<QWidget*>(cmdKalkulatorMa)})
        control->setEnabled(fields.debt);
}

void frmEdycjaKonta::cmdOk_Click()
{
    if (!ConnectDatabase())
        return;
    Database& db = *SharedDatabase();
    AccountDetails account;
    account.id = HandOver.Picked.CurrentAccount.Id;
    account.name = TrimBlanks(txtNazwaKonta->text());
    account.description = TrimBlanks(txtOpisKonta->text());
    // Only InsertAccount stores this date. UpdateAccount leaves the column out, so an edited
    // account keeps its creation day.
    account.created = HandOver.Period.WorkingDate;
    // The blanks are already trimmed, so a name made of blanks alone is refused as well.
    if (account.name.isEmpty()) {
        MyMsgBox(GetText(QStringLiteral("frmEdycjaKonta25")) + u' ', 1, GetText(QStringLiteral("frmEdycjaKonta26")), 2);
        return;
    }
    const std::pair<QLineEdit*, double*> amounts[] = {
        {txtWinien, &account.opening}, {txtMa, &account.debt}, {txtLimit, &account.limit}};
    // The first amount that is not accepted ends OK with nothing stored and the dialog still open.
    // Disabled boxes are read too, so their amounts must also pass.
    for (const auto& [box, amount] : amounts) {
        const std::optional<double> entered = AcceptedAmount(box);
        if (!entered)
            return;
        *amount = *entered;
    }
    // Only a new account is checked: renaming an account to another's name is the user's choice.
    if (account.id == 0 && CountAccountsNamed(db, account.name) > 0
        && MyMsgBox(GetText(QStringLiteral("frmEdycjaKonta27")) + u' ' + account.name
                        + GetText(QStringLiteral("frmEdycjaKonta28")),
                    2, GetText(QStringLiteral("frmEdycjaKonta29")), 1)
               != 2)
        return;
    account.kind = SelectedKind();
    // The two calls report success differently, UpdateAccount by a bool and InsertAccount by a new
    // id other than 0.
    const bool saved = account.id != 0 ? UpdateAccount(db, account) : InsertAccount(db, account) != 0;
    if (!saved) {
        MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmEdycjaKonta34"))), 1,
                 GetText(QStringLiteral("frmEdycjaKonta35")), 2);
        return;
    }
    // The accepted result is what makes the browser load its tree again, so it must come only
    // after the row is stored.
    accept();
}

// Nothing has been written before OK, so there is nothing to undo here.
void frmEdycjaKonta::cmdAnuluj_Click() { reject(); }

void frmEdycjaKonta::cmdPomoc_Click() { SendHelpKey(this); }

// Each of the three calculator buttons passes on the box of its own row.
void frmEdycjaKonta::cmdKalkulatorWn_Click() { OpenPopUpCalculator(txtWinien); }

void frmEdycjaKonta::cmdKalkulatorMa_Click() { OpenPopUpCalculator(txtMa); }

void frmEdycjaKonta::cmdKalkulatorLimit_Click() { OpenPopUpCalculator(txtLimit); }

}  // namespace brivna
