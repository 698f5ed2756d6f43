/*
 * Runs the window for a transfer between two accounts: a new one, a change to a stored one, or the
 * realising of a planned one. Form_Load fills it from the stored row or with blank values, and the
 * pickers and templates then change SourceAccount and DestinationAccount. Those two records hold
 * the choice; HandOver.Picked.CurrentAccount only carries an account to the browser and back.
 * cmdOk_Click passes the amount and date through ConfirmTransfer to WriteTransfer, refreshes the
 * main window and closes. ListSource selects the ledger and the kind of write, as it does in the
 * entry editor.
 */
#include "transactions/frmEdycjaTransakcjiWewnetrznej.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/Overdraft.h"
#include "transactions/TemplateQueries.h"
#include "transactions/TransactionQueries.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

// CreateControls comes first because Form_Load works on the widgets it makes.
frmEdycjaTransakcjiWewnetrznej::frmEdycjaTransakcjiWewnetrznej(QWidget* parent) :
    EntryEditorWindow(FormNames::frmEdycjaTransakcjiWewnetrznej, parent)
{
    CreateControls();
    Form_Load();
}

// Lowers the transfer editor's own flag, which is separate from the Flags.EditorOpen used by the
// income and expense dialogs.
frmEdycjaTransakcjiWewnetrznej::~frmEdycjaTransakcjiWewnetrznej() { Flags.TransferEditorOpen = false; }

// Builds the widgets and connects the handlers of this class. The Polish texts are starting values
// that Form_Load passes over with ApplyCaptions.
void frmEdycjaTransakcjiWewnetrznej::CreateControls()
{
    setWindowTitle(QStringLiteral("Edycja transferu"));
    // A transfer has no income or expense side, so the icon is set once here and does not wait for
    // the loaded data.
    setWindowIcon(EntryIcon(EntryIconKind::Transfer));
    Label1 = NewLabel(this, "Label1", QStringLiteral("&Data"), {});
    Label4 = NewLabel(this, "Label4", QStringLiteral("K&wota"), {});
    Label5 = NewLabel(this, "Label5", QStringLiteral("O&pis"), {});
    PlaceBoxes(Label1, Label4, Label5);
    dtpData->setToolTip(QStringLiteral("Wybór daty transakcji"));

    cmdSzablon = NewButton(this, "cmdSzablon", QStringLiteral("Wybierz &szablon"));
    cmdSzablon->setGeometry(TwipsRect(4800, 345, 2280, 390));
    cmdSzablon->setToolTip(QStringLiteral("Szablony transakcji przyspieszające prace z programem"));
    connect(cmdSzablon, &QPushButton::clicked, this, &frmEdycjaTransakcjiWewnetrznej::cmdSzablon_Click);

    // The frame is returned, while the label and button come back through the arguments; cmdZKonta
    // is used right below.
    Frame1 = NewChoiceFrame(this, "Frame1", QStringLiteral("Konto z którego pochodzą środki "), 1530, lblZKonta,
                            "lblZKonta", QStringLiteral("nie wybrane"), cmdZKonta, "cmdZKonta");
    cmdZKonta->setToolTip(QStringLiteral("Wybór konta z którego pochodzą środki"));
    connect(cmdZKonta, &QPushButton::clicked, this, &frmEdycjaTransakcjiWewnetrznej::cmdZKonta_Click);

    Frame2 = NewChoiceFrame(this, "Frame2", QStringLiteral("Konto na które trafiają środki "), 2400, lblNaKonto,
                            "lblNaKonto", QStringLiteral("nie wybrane"), cmdNaKonto, "cmdNaKonto");
    cmdNaKonto->setToolTip(QStringLiteral("Wybór konta na jakie trafiają środki"));
    connect(cmdNaKonto, &QPushButton::clicked, this, &frmEdycjaTransakcjiWewnetrznej::cmdNaKonto_Click);

    // No default button: every button keeps autoDefault off, so Enter presses none.
    PlaceButtons(3360);
    connect(cmdRealizuj, &QPushButton::clicked, this, &frmEdycjaTransakcjiWewnetrznej::cmdRealizuj_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaTransakcjiWewnetrznej::cmdOk_Click);

    ChainTabOrder({dtpData, txtKwota, cmdKalkulator, cmdSzablon, txtOpis, cmdZKonta, cmdNaKonto, cmdRealizuj, cmdOk,
                   cmdAnuluj, cmdPomoc});
}

// Captions are applied before any data, because the loading replaces the texts of the account
// labels. The connection must also stand before LoadStoredTransfer, which takes SharedDatabase
// without connecting.
void frmEdycjaTransakcjiWewnetrznej::Form_Load()
{
    ApplyCaptions({
        {this, "frmEdycjaTransakcjiWewnetrznej1", Caption::Target::Title},
        {cmdRealizuj, "frmEdycjaTransakcjiWewnetrznej2"},
        {cmdRealizuj, "frmEdycjaTransakcjiWewnetrznej3", Caption::Target::ToolTip},
        {Frame2, "frmEdycjaTransakcjiWewnetrznej4"},
        {cmdNaKonto, "frmEdycjaTransakcjiWewnetrznej5"},
        {cmdNaKonto, "frmEdycjaTransakcjiWewnetrznej6", Caption::Target::ToolTip},
        {lblNaKonto, "frmEdycjaTransakcjiWewnetrznej7"},
        {Frame1, "frmEdycjaTransakcjiWewnetrznej8"},
        {cmdZKonta, "frmEdycjaTransakcjiWewnetrznej9"},
        {cmdZKonta, "frmEdycjaTransakcjiWewnetrznej10", Caption::Target::ToolTip},
        {lblZKonta, "frmEdycjaTransakcjiWewnetrznej11"},
        {cmdKalkulator, "frmEdycjaTransakcjiWewnetrznej12", Caption::Target::ToolTip},
        {cmdSzablon, "frmEdycjaTransakcjiWewnetrznej13"},
        {cmdSzablon, "frmEdycjaTransakcjiWewnetrznej14", Caption::Target::ToolTip},
        {cmdAnuluj, "frmEdycjaTransakcjiWewnetrznej15"},
        {dtpData, "frmEdycjaTransakcjiWewnetrznej16", Caption::Target::ToolTip},
        {Label5, "frmEdycjaTransakcjiWewnetrznej17"},
        {Label4, "frmEdycjaTransakcjiWewnetrznej18"},
        {Label1, "frmEdycjaTransakcjiWewnetrznej19"},
    });
    // The two frame captions are followed by one blank.
    Frame2->setTitle(Frame2->title() + u' ');
    Frame1->setTitle(Frame1->title() + u' ');

    ConnectDatabase();
    // The account browser open below this window is not opened a second time.
    cmdZKonta->setEnabled(Flags.OpenBrowser != OpenBrowsers::Accounts);
    // Both buttons open the same account browser, so an open one disables the two together.
    cmdNaKonto->setEnabled(Flags.OpenBrowser != OpenBrowsers::Accounts);
    // Offered only for a stored transfer that is not yet done; a new planned one has Id 0 and must
    // first be saved.
    cmdRealizuj->setVisible(HandOver.Editor.ListSource != ListSources::Done && HandOver.Editor.EditTransferId != 0);
    Flags.TransferEditorOpen = true;
    if (HandOver.Editor.EditTransferId != 0) {
        LoadStoredTransfer();
    } else {
        // A valid PresetDate from the opener wins; otherwise the working date is used.
        dtpData->setDate(HandOver.Editor.PresetDate.isValid() ? HandOver.Editor.PresetDate
                                                              : HandOver.Period.WorkingDate);
        // Id 0 is what ConfirmTransfer takes as no account chosen, so clearing the Ids is enough
        // to make both picks compulsory.
        SourceAccount.Id = 0;
        DestinationAccount.Id = 0;
        // ConfirmTransfer refuses 0, so the user has to enter an amount before the transfer can be
        // saved.
        txtKwota->setText(QStringLiteral("0"));
    }
    // Marks a transfer that is planned or about to be realised. A done one keeps the title set by
    // the captions.
    if (HandOver.Editor.ListSource == ListSources::Planned || HandOver.Editor.ListSource == ListSources::Realise)
        setWindowTitle(windowTitle() + u' ' + GetText("frmEdycjaTransakcjiWewnetrznej43"));
}

// Copies the stored row into the widgets and the two account records, then reads the figures the
// checks need. The labels need Id, Name and Kind in place, so they are refreshed after the records
// are filled.
void frmEdycjaTransakcjiWewnetrznej::LoadStoredTransfer()
{
    cmdSzablon->hide();
    Database* db = SharedDatabase();
    // A transfer opened for realising still lies in the planned ledger, so Realise reads from
    // there too.
    const Ledger ledger =
        HandOver.Editor.ListSource == ListSources::Planned || HandOver.Editor.ListSource == ListSources::Realise
            ? Ledger::Planned
            : Ledger::Done;
    const std::optional<StoredTransfer> transfer =
        db ? QueryTransfer(*db, ledger, HandOver.Editor.EditTransferId) : std::nullopt;
    // The window is still under construction here, so the failure is handed to CloseOnShow and the
    // remaining loading is skipped.
    if (!transfer) {
        CloseOnShow(GetText("frmEdycjaTransakcjiWewnetrznej46"), GetText("frmEdycjaTransakcjiWewnetrznej47"));
        return;
    }
    txtOpis->setText(transfer->description);
    dtpData->setDate(transfer->date);
    SourceAccount.Id = transfer->sourceAccountId;
    DestinationAccount.Id = transfer->destinationAccountId;
    SourceAccount.Name = transfer->sourceName;
    SourceAccount.Kind = transfer->sourceKind;
    DestinationAccount.Name = transfer->destinationName;
    DestinationAccount.Kind = transfer->destinationKind;
    txtKwota->setText(FormatAmountPlain(transfer->amount));
    ShowTransferAccountLabels();
    // The source's balance includes this transfer when it is a done one: it
    // is the account's balance as stored, before the change.
    ReadAccountFigures(SourceAccount);
    ReadAccountFigures(DestinationAccount);
}

void frmEdycjaTransakcjiWewnetrznej::ShowTransferAccountLabels()
{
    lblZKonta->setText(GetAccountCaption(SourceAccount.Id, SourceAccount));
    lblNaKonto->setText(GetAccountCaption(DestinationAccount.Id, DestinationAccount));
}

// ---- Pickers ------------------------------------------------------------------------

void frmEdycjaTransakcjiWewnetrznej::PickAccount(AccountRecord& account, QLabel* label)
{
    HandOver.Picked.CurrentAccount = account;  // what the browser puts back on Cancel
    // The next line reads the pick, so this call must return only after the browser has closed.
    ShowPicker(FormNames::frmPrzegladKont, label);
    // Copies the pick into the source or destination record that the caller passed. After a cancel
    // this is the same account as before, so the side keeps its choice.
    account = HandOver.Picked.CurrentAccount;
    label->setText(GetAccountCaption(account.Id, account));
    // The balance and creation day that saving checks are read from the
    // file, not taken from the browser's hand-over.
    ReadAccountFigures(account);
}

void frmEdycjaTransakcjiWewnetrznej::cmdZKonta_Click() { PickAccount(SourceAccount, lblZKonta); }

void frmEdycjaTransakcjiWewnetrznej::cmdNaKonto_Click() { PickAccount(DestinationAccount, lblNaKonto); }

// Fills the description and both accounts from a transfer template; the date
// and the amount stay. A template whose accounts are gone fills nothing.
void frmEdycjaTransakcjiWewnetrznej::cmdSzablon_Click()
{
    // A result of 0 or less means that no template was chosen, and the window stays as it is.
    const qint64 chosen = ChooseTemplate(FormNames::frmSzablonyWewnetrzne, HandOver.Editor.EditRecordType);
    if (chosen <= 0)
        return;
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // Nothing is overwritten unless a template was found, so the accounts picked so far survive a
    // failed lookup. Either way the labels and figures are renewed below.
    if (const std::optional<InternalTemplate> t = db ? QueryInternalTemplate(*db, chosen) : std::nullopt) {
        txtOpis->setText(t->description);
        SourceAccount.Id = t->sourceAccountId;
        SourceAccount.Name = t->sourceName;
        SourceAccount.Kind = t->sourceKind;
        DestinationAccount.Id = t->destinationAccountId;
        DestinationAccount.Name = t->destinationName;
        DestinationAccount.Kind = t->destinationKind;
    }
    ShowTransferAccountLabels();
    // The template brings only Id, Name and Kind; balance, limit and creation date still belong to
    // the previous account until they are read here.
    ReadAccountFigures(SourceAccount);
    ReadAccountFigures(DestinationAccount);
}

// ---- OK and Realise ----------------------------------------------------------------

void frmEdycjaTransakcjiWewnetrznej::cmdRealizuj_Click()
{
    HandOver.Editor.ListSource = ListSources::Realise;  // for good: a later OK in this window realises too
    cmdOk_Click();
}

// Takes a save through question, amount, checks, write and refresh in that order. Saying no to the
// first question closes the window unsaved; stopping at a later step leaves it open with the input
// intact.
void frmEdycjaTransakcjiWewnetrznej::cmdOk_Click()
{
    const QDate date = dtpData->date();
    // A new transfer has Id 0 and skips the question. For a stored one the text depends on
    // ListSource, which cmdRealizuj_Click therefore sets before it calls this method. Only answer
    // 2 goes on.
    if (HandOver.Editor.EditTransferId > 0) {
        const QString question = HandOver.Editor.ListSource == ListSources::Realise
                                     ? GetText("frmEdycjaTransakcjiWewnetrznej20") + u' '
                                           + FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmmmpyy)
                                           + QStringLiteral(" ?")
                                     : GetText("frmEdycjaTransakcjiWewnetrznej21");
        if (MyMsgBox(question, 2, GetText("frmEdycjaTransakcjiWewnetrznej22"), 1) != 2) {
            reject();  // closes without writing
            return;
        }
    }
    const std::optional<double> entered = EnteredAmount();
    // The empty case is tested first, so the amount is read only when there is one.
    if (!entered || !ConfirmTransfer(*entered, date))
        return;
    const double amount = *entered;
    // The text goes in as typed; WriteTransfer adds the blank where a new row needs it.
    if (!WriteTransfer(date, amount, txtOpis->text())) {
        MyMsgBox(NotWrittenText(GetText("frmEdycjaTransakcjiWewnetrznej44")), 1,
                 GetText("frmEdycjaTransakcjiWewnetrznej45"), 2);
        return;
    }
    // Runs after the write so that the lists and account balances show the new state. Realising
    // concerns both transfer lists, so both are renewed. No main window means no refresh, and the
    // save still counts.
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMainWewnetrzne();
        main->OdswiezMainWewnetrzneZaplanowane();
        main->StanKont();
    }
    accept();
}

// Refuses missing or impossible input first and asks its questions afterwards. Up to three
// questions can follow each other: one for each account's creation day and one for an overdraft.
bool frmEdycjaTransakcjiWewnetrznej::ConfirmTransfer(double amount, const QDate& date)
{
    auto refuse = [](const char* message, const char* title) {
        MyMsgBox(GetText(message), 1, GetText(title), 2);
        return false;
    };
    // A booking before the day an account was created is asked about.
    auto beforeCreation = [&](const AccountRecord& account, const char* first, const char* second, const char* title) {
        // True from this lambda means stop. An account without a valid creation date or a transfer
        // on or after that day gives false, so for an account created on the 10th only the 9th or
        // earlier is asked about.
        if (!account.CreationDate.isValid() || date >= account.CreationDate)
            return false;
        // Answer 2 accepts the early date and yields false, which lets the checks continue; every
        // other answer yields true and ends the save.
        return MyMsgBox(GetText(first) + QStringLiteral("\r\n") + GetText(second), 2, GetText(title), 1) != 2;
    };
    if (amount == 0)
        return refuse("frmEdycjaTransakcjiWewnetrznej23", "frmEdycjaTransakcjiWewnetrznej24");
    if (SourceAccount.Id == 0)
        return refuse("frmEdycjaTransakcjiWewnetrznej25", "frmEdycjaTransakcjiWewnetrznej26");
    if (DestinationAccount.Id == 0)
        return refuse("frmEdycjaTransakcjiWewnetrznej27", "frmEdycjaTransakcjiWewnetrznej28");
    // Must follow the two checks for Id 0. With neither account chosen the Ids are equal as well,
    // and the user would be told about identical accounts when the source is simply missing.
    if (SourceAccount.Id == DestinationAccount.Id)
        return refuse("frmEdycjaTransakcjiWewnetrznej29", "frmEdycjaTransakcjiWewnetrznej30");
    if (beforeCreation(SourceAccount, "frmEdycjaTransakcjiWewnetrznej31", "frmEdycjaTransakcjiWewnetrznej32",
                       "frmEdycjaTransakcjiWewnetrznej33"))
        return false;
    // The destination is asked about separately, with its own texts, because the two accounts can
    // have different creation days.
    if (beforeCreation(DestinationAccount, "frmEdycjaTransakcjiWewnetrznej34", "frmEdycjaTransakcjiWewnetrznej35",
                       "frmEdycjaTransakcjiWewnetrznej36"))
        return false;
    return AskOverdraft(amount);
}

// Asked whenever a done transfer leaves the source account, new, changed or
// realised; a planned transfer never asks.
bool frmEdycjaTransakcjiWewnetrznej::AskOverdraft(double amount)
{
    // The planned case is tested first, so IsOverdrawn is not consulted for it. Only the source
    // account is examined, since the destination receives the money.
    if (HandOver.Editor.ListSource == ListSources::Planned
        || !IsOverdrawn(SourceAccount.Kind, amount, SourceAccount.Balance, SourceAccount.Limit))
        return true;
    // Uses the source figures read by ReadAccountFigures when the account was loaded, picked or
    // taken from a template.
    const QString question = OverdraftQuestion(
        {GetText("frmEdycjaTransakcjiWewnetrznej37"), GetText("frmEdycjaTransakcjiWewnetrznej38"),
         GetText("frmEdycjaTransakcjiWewnetrznej39"), GetText("frmEdycjaTransakcjiWewnetrznej40"),
         GetText("frmEdycjaTransakcjiWewnetrznej41")},
        QStringLiteral(" , "), SourceAccount.Name, SourceAccount.Limit, SourceAccount.Balance, amount);
    return MyMsgBox(question, 2, GetText("frmEdycjaTransakcjiWewnetrznej42"), 1) == 2;
}

// Writes the transfer as ListSource asks. A new row's description gets one
// trailing blank; a changed row's is stored as typed. False when the data
// file refused the change.
bool frmEdycjaTransakcjiWewnetrznej::WriteTransfer(const QDate& date, double amount, const QString& description)
{
    // Relies on Planned being the lowest and Realise the highest of the ListSources values. A
    // value outside them writes nothing and returns true, so cmdOk_Click goes on to refresh and
    // close.
    if (HandOver.Editor.ListSource < ListSources::Planned || HandOver.Editor.ListSource > ListSources::Realise)
        return true;
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db)
        return false;
    // The values are given by position, so their order here must match the members of
    // TransferValues.
    TransferValues values{date, amount, description, SourceAccount.Id, DestinationAccount.Id};
    // Realise is left out although its Id is nonzero too; without that test the planned row would
    // only be changed and no done transfer made.
    if (HandOver.Editor.ListSource != ListSources::Realise && HandOver.Editor.EditTransferId != 0)
        return UpdateTransfer(*db, HandOver.Editor.ListSource == ListSources::Planned ? Ledger::Planned : Ledger::Done,
                              HandOver.Editor.EditTransferId, values);
    // Reached only for a new or realised row: "Rent" becomes "Rent " here, while the update above
    // has already returned with the text unchanged.
    values.description += u' ';
    // Passes the window's values, so a date or amount changed before pressing Realise is the one
    // that gets booked. A result of 0 is reported as a failure.
    if (HandOver.Editor.ListSource == ListSources::Realise)
        return RealiseTransfer(*db, HandOver.Editor.EditTransferId, values) != 0;
    // ListSource can only be Planned or Done at this point, so the choice between the two ledgers
    // covers all that is left.
    return InsertTransfer(*db, HandOver.Editor.ListSource == ListSources::Planned ? Ledger::Planned : Ledger::Done,
                          values)
           != 0;
}

}  // namespace brivna
