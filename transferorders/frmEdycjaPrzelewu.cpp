/*
 * Lets the user complete a transfer order or deposit form and sends it to the sheet window. The
 * constructor builds the controls, then Form_Load looks up the planned item, payee and payer,
 * writes them into the shared HandOver.TransferSlip and copies that record into the boxes. From
 * then on edits live only in the boxes. A print command checks the amount, picks the layout,
 * copies the boxes back into the record and opens the sheet window, which reads the same record,
 * so the copying has to come before the opening.
 */
#include "transferorders/frmEdycjaPrzelewu.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/SharedState.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MainIcons.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ToolbarIcons.h"
#include "transferorders/AmountInWords.h"
#include "transferorders/TransferOrderQueries.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

namespace brivna {

namespace {

// Makes a label and its edit box; the label comes back through the reference, the box as the
// result. The label ends 60 units before the box but is at least 240 wide: a label at 120 with its
// box at 1440 gets 1440 - 120 - 60 = 1260, while the check number's box at 360 would leave 180, so
// its label gets 240 and ends right at the box.
QLineEdit* LabelledBox(QWidget* parent, QLabel*& label, const char* labelName, int labelLeft, int labelTop,
                       const char* boxName, int boxLeft, int boxTop, int boxWidth, int boxHeight = 285)
{
    label = New<QLabel>(parent, labelName);
    Place(label, labelLeft, labelTop, std::max(240, boxLeft - labelLeft - 60), 255);
    auto* box = New<QLineEdit>(parent, boxName);
    Place(box, boxLeft, boxTop, boxWidth, boxHeight);
    // The buddy makes an & shortcut in the label's caption move the focus to this box.
    label->setBuddy(box);
    return box;
}

QToolButton* PictureButton(QWidget* parent, const char* name, MainIconKind picture, int left, int top, int width,
                           int height)
{
    auto* button = New<QToolButton>(parent, name);
    button->setIcon(MainIcon(picture));
    // Reached with Tab only; a mouse click does not take the focus away from the box being edited.
    button->setFocusPolicy(Qt::TabFocus);
    Place(button, left, top, width, height);
    return button;
}

// The name and address lines of one side and its bank account, laid out alike
// for the payee and the payer: the frame, the name and second line, the
// account frame with check number, bank and account, and the clear button.
using PartyBoxes =
    std::tuple<QGroupBox*, QLineEdit*, QLineEdit*, QGroupBox*, QLineEdit*, QLineEdit*, QLineEdit*, QToolButton*>;

// Entry i of labels, labelNames and boxNames describes the same line: name, second line, check
// number, bank, account. The three lists must keep that order, because positions are fixed by
// index. The caller unpacks the result with std::tie, where the edit boxes share one type, so a
// swapped pair would compile and put data into the wrong box.
PartyBoxes MakePartyFrame(QWidget* parent, const char* frameName, int top, const char* accountFrameName,
                          std::array<QLabel**, 5> labels, std::array<const char*, 5> labelNames,
                          std::array<const char*, 5> boxNames, const char* cutName, int cutLeft)
{
    auto* frame = New<QGroupBox>(parent, frameName);
    Place(frame, 120, top, 7305, 2055);
    QLineEdit* name = LabelledBox(frame, *labels[0], labelNames[0], 120, 270, boxNames[0], 1440, 240, 5100);
    QLineEdit* nameCd = LabelledBox(frame, *labels[1], labelNames[1], 120, 630, boxNames[1], 1440, 600, 5100);
    // The account frame is a child of the party frame, so its place counts from that frame's
    // corner and the three boxes in it count from the account frame's.
    auto* account = New<QGroupBox>(frame, accountFrameName);
    Place(account, 120, 1080, 6495, 735);
    QLineEdit* lk = LabelledBox(account, *labels[2], labelNames[2], 120, 375, boxNames[2], 360, 360, 375);
    QLineEdit* bank = LabelledBox(account, *labels[3], labelNames[3], 840, 375, boxNames[3], 1440, 360, 1335);
    QLineEdit* number = LabelledBox(account, *labels[4], labelNames[4], 3000, 375, boxNames[4], 3840, 330, 2535);
    QToolButton* cut = PictureButton(frame, cutName, MainIconKind::Clear, cutLeft, 1465, 400, 350);
    return {frame, name, nameCd, account, lk, bank, number, cut};
}

// The blank is added even when a part is empty, so two empty strings give a single blank, not an
// empty text.
QString JoinedWithBlank(const QString& first, const QString& second) { return first + u' ' + second; }

}  // namespace

// Builds and connects the controls but reads no data. The labels, frames and most buttons get
// their wording in Form_Load, which therefore has to run before the window is shown.
frmEdycjaPrzelewu::frmEdycjaPrzelewu(QWidget* parent) : FormWindow(FormNames::frmEdycjaPrzelewu, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Edycja przelewu"));
    // The controls stand at fixed places, so the window cannot be resized.
    setFixedSize(Pixels(7575), Pixels(8205));

    Frame6 = New<QGroupBox>(this, "Frame6");
    Place(Frame6, 120, 120, 7290, 615);
    // Both buttons are children of Frame6, which makes them exclude each other: checking one
    // clears the other.
    for (int i = 0; i < 2; ++i) {
        optTyp[std::size_t(i)] = New<QRadioButton>(Frame6, Indexed("optTyp", i));
        Place(optTyp[std::size_t(i)], i == 0 ? 360 : 3480, 240, 2535, 255);
    }
    // The first button stands for a transfer order; CollectTransferFields derives IsDepositSlip
    // from its being unchecked.
    optTyp[0]->setChecked(true);

    std::tie(Frame2, txtNazwaOdbiorcy, txtNazwaOdbiorcyCd, Frame1, txtLkOdbiorcy, txtBankOdbiorcy, txtKontoOdbiorcy,
             cmdWytnijOdbiorce) =
        MakePartyFrame(
            this, "Frame2", 960, "Frame1", {&Label1, &Label2, &Label4, &Label5, &Label6},
            {"Label1", "Label2", "Label4", "Label5", "Label6"},
            {"txtNazwaOdbiorcy", "txtNazwaOdbiorcyCd", "txtLkOdbiorcy", "txtBankOdbiorcy", "txtKontoOdbiorcy"},
            "cmdWytnijOdbiorce", 6765);
    // The payer's label numbers run downwards, unlike the payee's. The pointers and the names are
    // listed in the same order, so each member still gets the label of its own name.
    std::tie(Frame3, txtNazwaNadawcy, txtNazwaNadawcyCd, Frame4, txtLkNadawcy, txtBankNadawcy, txtKontoNadawcy,
             cmdWytnijNadawce) =
        MakePartyFrame(this, "Frame3", 3240, "Frame4", {&Label10, &Label9, &Label8, &Label7, &Label3},
                       {"Label10", "Label9", "Label8", "Label7", "Label3"},
                       {"txtNazwaNadawcy", "txtNazwaNadawcyCd", "txtLkNadawcy", "txtBankNadawcy", "txtKontoNadawcy"},
                       "cmdWytnijNadawce", 6750);

    fraDanePrzelewu = New<QGroupBox>(this, "fraDanePrzelewu");
    Place(fraDanePrzelewu, 120, 5520, 7305, 1695);
    txtKwota = LabelledBox(fraDanePrzelewu, Label11, "Label11", 120, 390, "txtKwota", 1200, 360, 1636, 350);
    AttachAmountField(txtKwota);
    cmdKalkulator = PictureButton(fraDanePrzelewu, "cmdKalkulator", MainIconKind::Calculator, 2820, 360, 400, 350);
    Text1 = LabelledBox(fraDanePrzelewu, Label12, "Label12", 3600, 390, "Text1", 4440, 360, 735);
    // Display only: the currency cannot be edited here, and CollectTransferFields writes its own
    // "PLN" without reading this box. Another currency has to be changed in both places.
    Text1->setText(QStringLiteral("PLN"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    txtTytulem = LabelledBox(fraDanePrzelewu, Label13, "Label13", 120, 900, "txtTytulem", 1200, 840, 5100);
    txtTytulemCd = LabelledBox(fraDanePrzelewu, Label14, "Label14", 120, 1260, "txtTytulemCd", 1200, 1200, 5100);
    cmdWytnijPrzelew = PictureButton(fraDanePrzelewu, "cmdWytnijPrzelew", MainIconKind::Clear, 6735, 1135, 400, 350);

    cmdPomoc = New<QToolButton>(this, "cmdPomoc");
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    cmdPomoc->setIconSize(QSize(Pixels(615) - 12, Pixels(615) - 12));
    cmdPomoc->setFocusPolicy(Qt::TabFocus);
    Place(cmdPomoc, 120, 7320, 615, 615);
    // The three command buttons are made without text; ApplyCaptions supplies it in Form_Load.
    cmdDrukujNaKartce = MakeButton(this, QStringLiteral("cmdDrukujNaKartce"), QString(), 2490, 7425, 1620, 495);
    cmdDrukujNaFormularzu = MakeButton(this, QStringLiteral("cmdDrukujNaFormularzu"), QString(), 4260, 7425, 1620, 495);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QString(), 6030, 7425, 1380, 495);

    // Types, payee, payer, amount and title, the three commands, then help and the clear buttons.
    const QWidget* order[] = {
        optTyp[0],         optTyp[1],        txtNazwaOdbiorcy,  txtNazwaOdbiorcyCd,    txtLkOdbiorcy,
        txtBankOdbiorcy,   txtKontoOdbiorcy, txtNazwaNadawcy,   txtNazwaNadawcyCd,     txtLkNadawcy,
        txtBankNadawcy,    txtKontoNadawcy,  txtKwota,          cmdKalkulator,         txtTytulem,
        txtTytulemCd,      cmdAnuluj,        cmdDrukujNaKartce, cmdDrukujNaFormularzu, cmdPomoc,
        cmdWytnijOdbiorce, cmdWytnijNadawce, cmdWytnijPrzelew};
    // Each call links one widget to the one before it, so the array order is the whole Tab chain.
    // A new control has to be entered in the array at its place; Text1 is left out because it
    // takes no focus.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));

    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaPrzelewu::cmdAnuluj_Click);
    connect(cmdDrukujNaKartce, &QPushButton::clicked, this, &frmEdycjaPrzelewu::cmdDrukujNaKartce_Click);
    connect(cmdDrukujNaFormularzu, &QPushButton::clicked, this, &frmEdycjaPrzelewu::cmdDrukujNaFormularzu_Click);
    connect(cmdKalkulator, &QToolButton::clicked, this, &frmEdycjaPrzelewu::cmdKalkulator_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmEdycjaPrzelewu::cmdPomoc_Click);
    connect(cmdWytnijNadawce, &QToolButton::clicked, this, &frmEdycjaPrzelewu::cmdWytnijNadawce_Click);
    connect(cmdWytnijOdbiorce, &QToolButton::clicked, this, &frmEdycjaPrzelewu::cmdWytnijOdbiorce_Click);
    connect(cmdWytnijPrzelew, &QToolButton::clicked, this, &frmEdycjaPrzelewu::cmdWytnijPrzelew_Click);
}

// Replaces the party data, amount and first title line in the shared record, then shows them.
// ScheduledId and CounterpartyId are the inputs and must be set before the window is made. The
// captions come first and do not depend on the database.
void frmEdycjaPrzelewu::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmEdycjaPrzelewu1", T::Title},
        {Frame6, "frmEdycjaPrzelewu2"},
        {optTyp[0], "frmEdycjaPrzelewu3"},
        {optTyp[1], "frmEdycjaPrzelewu4"},
        {Frame2, "frmEdycjaPrzelewu5"},
        {Label1, "frmEdycjaPrzelewu6"},
        {Label2, "frmEdycjaPrzelewu7"},
        {Frame1, "frmEdycjaPrzelewu8"},
        {Frame4, "frmEdycjaPrzelewu8"},
        {Label4, "frmEdycjaPrzelewu9"},
        {Label8, "frmEdycjaPrzelewu9"},
        {Label5, "frmEdycjaPrzelewu10"},
        {Label7, "frmEdycjaPrzelewu10"},
        {Label6, "frmEdycjaPrzelewu11"},
        {Label3, "frmEdycjaPrzelewu11"},
        {Frame3, "frmEdycjaPrzelewu12"},
        {Label10, "frmEdycjaPrzelewu13"},
        {Label9, "frmEdycjaPrzelewu14"},
        {fraDanePrzelewu, "frmEdycjaPrzelewu15"},
        {Label11, "frmEdycjaPrzelewu16"},
        {cmdKalkulator, "frmEdycjaPrzelewu17", T::ToolTip},
        {Label12, "frmEdycjaPrzelewu18"},
        {Label13, "frmEdycjaPrzelewu19"},
        {Label14, "frmEdycjaPrzelewu20"},
        {cmdDrukujNaKartce, "frmEdycjaPrzelewu21"},
        {cmdDrukujNaKartce, "frmEdycjaPrzelewu22", T::ToolTip},
        {cmdDrukujNaFormularzu, "frmEdycjaPrzelewu23"},
        {cmdDrukujNaFormularzu, "frmEdycjaPrzelewu24", T::ToolTip},
        {cmdAnuluj, "frmEdycjaPrzelewu25"},
        {cmdPomoc, "frmEdycjaPrzelewu28", T::ToolTip},
        {cmdWytnijOdbiorce, "frmEdycjaPrzelewu29", T::ToolTip},
        {cmdWytnijNadawce, "frmEdycjaPrzelewu30", T::ToolTip},
        {cmdWytnijPrzelew, "frmEdycjaPrzelewu31", T::ToolTip},
    });

    // The form starts from what this opening names and nothing else: a
    // planned item or counterparty that is no longer there leaves its fields
    // empty, so nothing of an earlier form is printed.
    TransferSlipRecord& slip = HandOver.TransferSlip;
    // Without a connection db stays null and the three lookups below are skipped, so the window
    // still opens, with blank fields and a zero amount, and can be filled in by hand.
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // The test of db comes first so that a null pointer is never dereferenced. An id below 1 means
    // no planned item was named, and no query is made.
    const std::optional<ScheduledPayment> payment =
        db && slip.ScheduledId >= 1 ? QueryScheduledPayment(*db, slip.ScheduledId) : std::nullopt;
    slip.Amount = FormatAmountPlain(payment ? payment->amount : 0);
    slip.Title = payment ? payment->description : QString();

    const std::optional<PayeeDetails> payee =
        db && slip.CounterpartyId > 0 ? QueryPayee(*db, slip.CounterpartyId) : std::nullopt;
    slip.RecipientName = payee ? payee->nazwa : QString();
    // The town goes before the street here and in the payer's line below, the reverse of the order
    // in which the queries return them.
    slip.RecipientNameCd = payee ? JoinedWithBlank(payee->miasto, payee->adres) : QString();
    slip.RecipientLk = payee ? payee->lk : QString();
    slip.RecipientBank = payee ? payee->bank : QString();
    slip.RecipientAccount = payee ? payee->konto : QString();

    // The payer needs no id, so these fields are filled even when neither a planned item nor a
    // counterparty was named.
    const std::optional<PayerDetails> payer = db ? QueryPayer(*db) : std::nullopt;
    slip.SenderName = payer ? JoinedWithBlank(payer->imie, payer->nazwisko) : QString();
    slip.SenderNameCd = payer ? JoinedWithBlank(payer->miasto, payer->ulica) : QString();
    slip.SenderLk = payer ? payer->lk : QString();
    slip.SenderBank = payer ? payer->bank : QString();
    slip.SenderAccount = payer ? payer->konto : QString();

    // Comes last because fillBoxes takes its values from the record, not from the lookups.
    fillBoxes();
}

// Copies the record into the boxes and sets the length limits by kind of field. The form type, the
// currency and the second title line are not copied: the first two are set by the constructor, and
// txtTytulemCd starts empty in a new window.
void frmEdycjaPrzelewu::fillBoxes()
{
    const TransferSlipRecord& slip = HandOver.TransferSlip;
    txtNazwaOdbiorcy->setText(slip.RecipientName);
    txtNazwaOdbiorcyCd->setText(slip.RecipientNameCd);
    txtLkOdbiorcy->setText(slip.RecipientLk);
    txtBankOdbiorcy->setText(slip.RecipientBank);
    txtKontoOdbiorcy->setText(slip.RecipientAccount);
    txtNazwaNadawcy->setText(slip.SenderName);
    txtNazwaNadawcyCd->setText(slip.SenderNameCd);
    txtLkNadawcy->setText(slip.SenderLk);
    txtBankNadawcy->setText(slip.SenderBank);
    txtKontoNadawcy->setText(slip.SenderAccount);
    txtKwota->setText(slip.Amount);
    txtTytulem->setText(slip.Title);
    for (QLineEdit* box :
         {txtNazwaOdbiorcy, txtNazwaOdbiorcyCd, txtNazwaNadawcy, txtNazwaNadawcyCd, txtTytulem, txtTytulemCd})
        LimitTypedLength(box, LineLength);
    for (QLineEdit* box : {txtLkOdbiorcy, txtLkNadawcy})
        LimitTypedLength(box, CheckNumberLength);
    for (QLineEdit* box : {txtBankOdbiorcy, txtBankNadawcy})
        LimitTypedLength(box, BankLength);
    for (QLineEdit* box : {txtKontoOdbiorcy, txtKontoNadawcy})
        LimitTypedLength(box, AccountLength);
}

void frmEdycjaPrzelewu::Form_Activate()
{
    // An amount put there by code shows with two decimals.
    FormatAmountField(txtKwota);
    FormWindow::Form_Activate();
}

// Closes the window without collecting, so edits made since the last print command do not reach
// the shared record.
void frmEdycjaPrzelewu::cmdAnuluj_Click() { reject(); }

void frmEdycjaPrzelewu::cmdPomoc_Click() { SendHelpKey(this); }

void frmEdycjaPrzelewu::cmdKalkulator_Click() { OpenPopUpCalculator(txtKwota); }

// Empties the payer's boxes only. The shared record keeps its values until the next print command
// collects the boxes; the other two clear buttons work the same way.
void frmEdycjaPrzelewu::cmdWytnijNadawce_Click()
{
    for (QLineEdit* box : {txtNazwaNadawcy, txtNazwaNadawcyCd, txtLkNadawcy, txtBankNadawcy, txtKontoNadawcy})
        box->clear();
}

void frmEdycjaPrzelewu::cmdWytnijOdbiorce_Click()
{
    for (QLineEdit* box : {txtNazwaOdbiorcy, txtNazwaOdbiorcyCd, txtLkOdbiorcy, txtBankOdbiorcy, txtKontoOdbiorcy})
        box->clear();
}

void frmEdycjaPrzelewu::cmdWytnijPrzelew_Click()
{
    txtTytulem->clear();
    txtTytulemCd->clear();
    // The amount goes back to zero, not to an empty text. Printing straight afterwards therefore
    // brings up the question in CheckTransferAmount.
    txtKwota->setText(QStringLiteral("0"));
}

// Returns true when printing may go on. A nonzero amount passes without a question; for a zero
// amount the user is asked, and only the answer 2 lets the form be printed.
bool frmEdycjaPrzelewu::CheckTransferAmount()
{
    // Only the amount is checked: a form without names or accounts may be
    // printed to be filled in by hand.
    if (!ReadCentAmount(txtKwota->text()).isZero())
        return true;
    return MyMsgBox(GetText(QStringLiteral("frmEdycjaPrzelewu26")), 2, GetText(QStringLiteral("frmEdycjaPrzelewu27")),
                    1)
           == 2;
}

// The reverse of fillBoxes, plus the form type, the currency and the second title line. It takes
// the texts as they stand, the amount included, and leaves the two ids and PrePrinted alone, which
// is why the print commands set PrePrinted themselves.
void frmEdycjaPrzelewu::CollectTransferFields()
{
    TransferSlipRecord& slip = HandOver.TransferSlip;
    // With the first button checked this is false, and the layouts print the payer's account; with
    // the second checked it is true, and they print the amount in words on that line.
    slip.IsDepositSlip = !optTyp[0]->isChecked();
    slip.RecipientName = txtNazwaOdbiorcy->text();
    slip.RecipientNameCd = txtNazwaOdbiorcyCd->text();
    slip.RecipientLk = txtLkOdbiorcy->text();
    slip.RecipientBank = txtBankOdbiorcy->text();
    slip.RecipientAccount = txtKontoOdbiorcy->text();
    slip.Currency = QStringLiteral("PLN");
    slip.Amount = txtKwota->text();
    slip.SenderName = txtNazwaNadawcy->text();
    slip.SenderNameCd = txtNazwaNadawcyCd->text();
    slip.SenderLk = txtLkNadawcy->text();
    slip.SenderBank = txtBankNadawcy->text();
    slip.SenderAccount = txtKontoNadawcy->text();
    slip.Title = txtTytulem->text();
    slip.TitleCd = txtTytulemCd->text();
}

// The sheet window reads the record as it is made, so collecting after ShowModal would print the
// values of the previous collection. The editor is not closed here, so the user can correct a
// field and print again.
void frmEdycjaPrzelewu::OpenTransferPrint()
{
    CollectTransferFields();
    ShowModal(FormNames::frmWydrukPrzelewu);
}

// Prints on blank paper: with PrePrinted false the sheet gets frames, captions and values. The
// amount is checked first, so declining the question leaves the record untouched.
void frmEdycjaPrzelewu::cmdDrukujNaKartce_Click()
{
    if (!CheckTransferAmount())
        return;
    HandOver.TransferSlip.PrePrinted = false;
    OpenTransferPrint();
}

void frmEdycjaPrzelewu::cmdDrukujNaFormularzu_Click()
{
    if (!CheckTransferAmount())
        return;
    // Chooses the layout that prints only the values, at the places of a pre-printed form. It has
    // to be set before OpenTransferPrint, because the sheet window loads from the record inside
    // that call.
    HandOver.TransferSlip.PrePrinted = true;
    OpenTransferPrint();
}

}  // namespace brivna
