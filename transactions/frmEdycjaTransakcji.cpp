/*
 * Runs the window in which one income or expense is entered, changed or realised. Form_Load
 * prepares the window from the HandOver.Editor values and then fills it through LoadStoredEntry or
 * LoadNewEntry, depending on EditRecordId. The pickers and the template button change the
 * HandOver.Picked records, and the checks and the write read the choices back from there.
 * cmdOk_Click leads a save through its fixed order: the question about a stored entry, the amount,
 * ConfirmEntry, WriteEntry, the main window's refresh and the close. ListSource decides which
 * ledger is read and which kind of write is done.
 */
#include "transactions/frmEdycjaTransakcji.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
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

// The widgets must exist before Form_Load, which sets their captions, enables or hides them and
// fills them.
frmEdycjaTransakcji::frmEdycjaTransakcji(QWidget* parent) : EntryEditorWindow(FormNames::frmEdycjaTransakcji, parent)
{
    CreateControls();
    Form_Load();
}

// Ends the time during which Flags.EditorOpen marks this editor as open; Form_Load raised it.
frmEdycjaTransakcji::~frmEdycjaTransakcji() { Flags.EditorOpen = false; }

// Creates the widgets this class declares and places the inherited ones through PlaceBoxes and
// PlaceButtons. Of the inherited buttons, cmdRealizuj and cmdOk are connected here, because their
// handlers belong to this class.
void frmEdycjaTransakcji::CreateControls()
{
    setWindowTitle(QStringLiteral("Edycja transakcji"));
    Label5 = NewLabel(this, "Label5", QStringLiteral("&Data"), {});
    Label2 = NewLabel(this, "Label2", QStringLiteral("K&wota"), {});
    Label4 = NewLabel(this, "Label4", QStringLiteral("O&pis"), {});
    PlaceBoxes(Label5, Label2, Label4);
    dtpData->setToolTip(QStringLiteral("Data wykonania transakcji"));

    cmdWybierzSzablon = NewButton(this, "cmdWybierzSzablon", QStringLiteral("Wybierz &szablon"));
    cmdWybierzSzablon->setGeometry(TwipsRect(4800, 345, 2280, 390));
    cmdWybierzSzablon->setToolTip(QStringLiteral("Szablony transakcji przyspieszające prace z programem"));
    connect(cmdWybierzSzablon, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdWybierzSzablon_Click);

    fraKonto = NewChoiceFrame(this, "fraKonto",
                              QStringLiteral("Konto - czyli skąd pochodzą środki na realizację transakcji ?"), 1530,
                              lblKonto, "lblKonto", QStringLiteral("nie wybrane"), cmdWybierzKonto, "cmdWybierzKonto");
    cmdWybierzKonto->setToolTip(QStringLiteral("Wybór konta dla transakcji "));
    connect(cmdWybierzKonto, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdWybierzKonto_Click);

    fraKategoria = NewChoiceFrame(
        this, "fraKategoria", QStringLiteral("Kategoria - czyli na co zostały przeznaczone środki ? "), 2400,
        lblKategoria, "lblKategoria", QStringLiteral("nie wybrana"), cmdWybierzKategorie, "cmdWybierzKategorie");
    cmdWybierzKategorie->setToolTip(QStringLiteral("Wybór kategorii dla transakcji"));
    connect(cmdWybierzKategorie, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdWybierzKategorie_Click);

    fraKontrahent = NewChoiceFrame(
        this, "fraKontrahent", QStringLiteral("Ko&ntrahent - czyli z kim została zawarta transakcja "), 3270,
        lblKontrahent, "lblKontrahent", QStringLiteral("nie wybrany"), cmdWybierzKontrahenta, "cmdWybierzKontrahenta");
    cmdWybierzKontrahenta->setToolTip(QStringLiteral("Wybor kontrahenta dla transakcji"));
    connect(cmdWybierzKontrahenta, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdWybierzKontrahenta_Click);

    PlaceButtons(4230);
    connect(cmdRealizuj, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdRealizuj_Click);
    cmdOk->setToolTip(QStringLiteral("Zakończ edycję transakcji, zapamiętaj zmiany"));
    cmdOk->setDefault(true);  // Enter saves; Esc cancels
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaTransakcji::cmdOk_Click);
    cmdAnuluj->setToolTip(QStringLiteral("Przerwij wprowadzanie transakcji - nie zapisuj zmian"));

    ChainTabOrder({dtpData, txtKwota, cmdKalkulator, cmdWybierzSzablon, txtOpis, cmdWybierzKonto, cmdWybierzKategorie,
                   cmdWybierzKontrahenta, cmdRealizuj, cmdOk, cmdAnuluj, cmdPomoc});
}

// Has to run before the load functions. They put the entry's own window title, frame titles and
// selection names over some of these general texts, and a later call would bring the general ones
// back.
void frmEdycjaTransakcji::ApplyWindowCaptions()
{
    ApplyCaptions({
        {this, "frmEdycjaTransakcji1", Caption::Target::Title},
        {fraKontrahent, "frmEdycjaTransakcji2"},
        {cmdWybierzKontrahenta, "frmEdycjaTransakcji3"},
        {cmdWybierzKontrahenta, "frmEdycjaTransakcji4", Caption::Target::ToolTip},
        {lblKontrahent, "frmEdycjaTransakcji5"},
        {fraKategoria, "frmEdycjaTransakcji6"},
        {cmdWybierzKategorie, "frmEdycjaTransakcji7"},
        {cmdWybierzKategorie, "frmEdycjaTransakcji8", Caption::Target::ToolTip},
        {lblKategoria, "frmEdycjaTransakcji9"},
        {fraKonto, "frmEdycjaTransakcji10"},
        {cmdWybierzKonto, "frmEdycjaTransakcji11"},
        {cmdWybierzKonto, "frmEdycjaTransakcji12", Caption::Target::ToolTip},
        {lblKonto, "frmEdycjaTransakcji13"},
        {cmdKalkulator, "frmEdycjaTransakcji14", Caption::Target::ToolTip},
        {cmdRealizuj, "frmEdycjaTransakcji15"},
        {cmdRealizuj, "frmEdycjaTransakcji16", Caption::Target::ToolTip},
        {cmdWybierzSzablon, "frmEdycjaTransakcji17"},
        {cmdWybierzSzablon, "frmEdycjaTransakcji18", Caption::Target::ToolTip},
        {dtpData, "frmEdycjaTransakcji19", Caption::Target::ToolTip},
        {cmdOk, "frmEdycjaTransakcji20", Caption::Target::ToolTip},
        {cmdAnuluj, "frmEdycjaTransakcji21"},
        {cmdAnuluj, "frmEdycjaTransakcji22", Caption::Target::ToolTip},
        {Label5, "frmEdycjaTransakcji23"},
        {Label4, "frmEdycjaTransakcji24"},
        {Label2, "frmEdycjaTransakcji25"},
    });
    // These three texts are followed by one blank.
    fraKontrahent->setTitle(fraKontrahent->title() + u' ');
    fraKategoria->setTitle(fraKategoria->title() + u' ');
    cmdWybierzKonto->setToolTip(cmdWybierzKonto->toolTip() + u' ');
}

// The order matters: captions first, then the state of the buttons, then the database connection,
// then the entry, and last the addition to the window title.
void frmEdycjaTransakcji::Form_Load()
{
    ApplyWindowCaptions();
    Flags.EditorOpen = true;
    // A browser open below this window is not opened a second time.
    cmdWybierzKonto->setEnabled(Flags.OpenBrowser != OpenBrowsers::Accounts);
    cmdWybierzKategorie->setEnabled(Flags.OpenBrowser != OpenBrowsers::Categories);
    cmdWybierzKontrahenta->setEnabled(Flags.OpenBrowser != OpenBrowsers::Counterparties);
    // With a fixed counterparty the user may not choose another one. The template button is hidden
    // for the same reason, since a template replaces CurrentCounterparty together with the other
    // choices.
    if (HandOver.Editor.CounterpartyFixed) {
        cmdWybierzKontrahenta->setEnabled(false);
        cmdWybierzSzablon->hide();
        lblKontrahent->setText(HandOver.Picked.CurrentCounterparty.ShortName);
    }
    // Realising needs a stored entry that is not yet done. A planned entry with Id 7 shows the
    // button; a new planned one, with Id 0, or a done one does not.
    cmdRealizuj->setVisible(HandOver.Editor.ListSource != ListSources::Done && HandOver.Editor.EditRecordId != 0);
    // LoadStoredEntry takes SharedDatabase without connecting, so the connection is made before
    // it.
    ConnectDatabase();
    if (HandOver.Editor.EditRecordId != 0)
        LoadStoredEntry();
    else
        LoadNewEntry();
    // Added after loading because both load functions set the whole title and would wipe out an
    // earlier addition. Done entries keep the plain title.
    if (HandOver.Editor.ListSource == ListSources::Planned || HandOver.Editor.ListSource == ListSources::Realise)
        setWindowTitle(windowTitle() + u' ' + GetText("frmEdycjaTransakcji60"));
}

// Reads the row into the shared records and the widgets. An entry to be realised is still a
// planned one, so Realise reads the planned ledger just as Planned does.
void frmEdycjaTransakcji::LoadStoredEntry()
{
    // Templates are offered for new entries only.
    cmdWybierzSzablon->hide();
    Database* db = SharedDatabase();
    const Ledger ledger =
        HandOver.Editor.ListSource == ListSources::Planned || HandOver.Editor.ListSource == ListSources::Realise
            ? Ledger::Planned
            : Ledger::Done;
    const std::optional<StoredEntry> entry = db ? QueryEntry(*db, ledger, HandOver.Editor.EditRecordId) : std::nullopt;
    // This runs inside the constructor, before the window can be shown, so the message and its
    // title are handed to CloseOnShow. Returning here leaves the shared records as the opener set
    // them.
    if (!entry) {
        CloseOnShow(GetText("frmEdycjaTransakcji63"), GetText("frmEdycjaTransakcji64"));
        return;
    }
    txtOpis->setText(entry->description);
    // From here on EditRecordType follows the stored kind. It selects the amount shown below and
    // later the side that WriteEntry fills, so it has to be set before both.
    HandOver.Editor.EditRecordType = RecordTypeOfKind(entry->kind);
    // The category tree offered and looked in is the entry's own kind,
    // whatever the opener guessed from the amounts.
    HandOver.Picked.CurrentCategory.Kind = entry->kind;
    HandOver.Picked.CurrentCounterparty.Id = entry->counterpartyId;
    HandOver.Picked.CurrentCounterparty.ShortName = entry->counterpartyShortName;
    HandOver.Picked.CurrentCategory.Code = entry->categoryCode;
    HandOver.Picked.CurrentCategory.Name = entry->categoryName;
    HandOver.Picked.CurrentAccount.Id = entry->accountId;
    HandOver.Picked.CurrentAccount.Name = entry->accountName;
    HandOver.Picked.CurrentAccount.Kind = entry->accountKind;
    dtpData->setDate(entry->date);
    // The row has separate income and expense amounts and only the one of the entry's type is
    // shown: an expense row with expense 25 puts 25 in the box.
    txtKwota->setText(
        FormatAmountPlain(HandOver.Editor.EditRecordType == EditRecordTypes::Income ? entry->income : entry->expense));
    const bool income = HandOver.Editor.EditRecordType == EditRecordTypes::Income;
    setWindowIcon(EntryIcon(income ? EntryIconKind::Income : EntryIconKind::Expense));
    setWindowTitle(GetText(income ? "frmEdycjaTransakcji54" : "frmEdycjaTransakcji57"));
    fraKonto->setTitle(GetText(income ? "frmEdycjaTransakcji55" : "frmEdycjaTransakcji58"));
    fraKategoria->setTitle(GetText(income ? "frmEdycjaTransakcji56" : "frmEdycjaTransakcji59"));
    ShowSelectionLabels();
    // Reads the account's figures for the checks of OK, which compare its creation date, balance
    // and limit.
    ReadAccountFigures(HandOver.Picked.CurrentAccount);
}

// Starts a blank entry. A valid PresetDate wins over the working date. The shared records may
// still hold earlier picks, so the account Id and category code are cleared; the names can stay,
// because the checks look at the Id and the code and the labels are not refreshed here.
void frmEdycjaTransakcji::LoadNewEntry()
{
    dtpData->setDate(HandOver.Editor.PresetDate.isValid() ? HandOver.Editor.PresetDate : HandOver.Period.WorkingDate);
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentCategory.Code.clear();
    // A fixed counterparty was put there by the opener and has to survive the clearing, as
    // WriteEntry stores this Id.
    if (!HandOver.Editor.CounterpartyFixed)
        HandOver.Picked.CurrentCounterparty.Id = 0;
    // The starting amount of 0 is refused by ConfirmEntry, so an untouched amount box cannot be
    // saved.
    txtKwota->setText(QStringLiteral("0"));
    // The look of a new entry follows CurrentCategory.Kind, while the checks and the write follow
    // EditRecordType. The opener must therefore set both to the same side.
    const bool income = HandOver.Picked.CurrentCategory.Kind == 1;
    setWindowIcon(EntryIcon(income ? EntryIconKind::Income : EntryIconKind::Expense));
    setWindowTitle(GetText(income ? "frmEdycjaTransakcji48" : "frmEdycjaTransakcji51"));
    fraKonto->setTitle(GetText(income ? "frmEdycjaTransakcji49" : "frmEdycjaTransakcji52"));
    fraKategoria->setTitle(GetText(income ? "frmEdycjaTransakcji50" : "frmEdycjaTransakcji53"));
}

// The category label is looked up from code and kind together, so CurrentCategory.Kind must be
// right before this is called.
void frmEdycjaTransakcji::ShowSelectionLabels()
{
    lblKonto->setText(GetAccountCaption(HandOver.Picked.CurrentAccount.Id, HandOver.Picked.CurrentAccount));
    lblKategoria->setText(GetCategoryPath(HandOver.Picked.CurrentCategory.Code, HandOver.Picked.CurrentCategory.Kind));
    lblKontrahent->setText(HandOver.Picked.CurrentCounterparty.ShortName);
}

// ---- Pickers ------------------------------------------------------------------------

void frmEdycjaTransakcji::cmdWybierzKonto_Click() { PickAccount(lblKonto); }

void frmEdycjaTransakcji::cmdWybierzKategorie_Click() { PickCategory(lblKonto, lblKategoria); }

void frmEdycjaTransakcji::cmdWybierzKontrahenta_Click() { PickCounterparty(lblKonto, lblKontrahent); }

// Fills the description, account, category and counterparty from a template
// of the entry's kind; the date and the amount stay. A template whose account
// or category is gone fills nothing.
void frmEdycjaTransakcji::cmdWybierzSzablon_Click()
{
    // Passing the entry's type makes the chooser offer templates of that side. A result of 0 or
    // less means no choice, and the entry stays untouched.
    const qint64 chosen = ChooseTemplate(FormNames::frmSzablonyZewnetrzne, HandOver.Editor.EditRecordType);
    if (chosen <= 0)
        return;
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (const std::optional<ExternalTemplate> t = db ? QueryExternalTemplate(*db, chosen) : std::nullopt) {
        txtOpis->setText(t->description);
        // Replaces Id and name together. A template without a counterparty thus also removes the
        // one picked before.
        HandOver.Picked.CurrentCounterparty = {t->counterpartyId, t->counterpartyShortName};
        HandOver.Picked.CurrentCategory.Code = t->categoryCode;
        HandOver.Picked.CurrentCategory.Name = t->categoryName;
        HandOver.Picked.CurrentAccount.Id = t->accountId;
        HandOver.Picked.CurrentAccount.Name = t->accountName;
        HandOver.Picked.CurrentAccount.Kind = t->accountKind;
    }
    // Also runs when no template was found; the labels then show the unchanged records again.
    ShowSelectionLabels();
    ReadAccountFigures(HandOver.Picked.CurrentAccount);
}

// ---- OK and Realise ----------------------------------------------------------------

void frmEdycjaTransakcji::cmdRealizuj_Click()
{
    HandOver.Editor.ListSource = ListSources::Realise;  // for good: a later OK in this window realises too
    cmdOk_Click();
}

// Every return before accept leaves the row unwritten. Declining the first question closes the
// window, whereas a refused check or a failed write keeps it open with the input.
void frmEdycjaTransakcji::cmdOk_Click()
{
    const QDate date = dtpData->date();
    // Only a stored entry gets this question. The wording depends on ListSource, so
    // cmdRealizuj_Click has to set it before calling here; the realise question names the date
    // taken from the box, not the stored one.
    if (HandOver.Editor.EditRecordId > 0) {
        const QString question = HandOver.Editor.ListSource == ListSources::Realise
                                     ? GetText("frmEdycjaTransakcji28") + u' '
                                           + FormatDateWithPattern(date, Env.pubFormatDaty_ddpmmmmpyy)
                                           + QStringLiteral(" ?")
                                     : GetText("frmEdycjaTransakcji29");
        if (MyMsgBox(question, 2, GetText("frmEdycjaTransakcji30"), 1) != 2) {
            reject();  // closes without writing
            return;
        }
    }
    // One blank is added for every write and WriteEntry adds another for a new or realised row:
    // "Rent" goes out with one blank on a change and with two on an insert.
    const QString description = txtOpis->text() + u' ';
    // An empty result means there is no usable amount, and the test on the next line must come
    // before the value is read.
    const std::optional<double> entered = EnteredAmount();
    if (!entered || !ConfirmEntry(*entered, date))
        return;
    const double amount = *entered;
    if (!WriteEntry(date, amount, description)) {
        MyMsgBox(NotWrittenText(GetText("frmEdycjaTransakcji61")), 1, GetText("frmEdycjaTransakcji62"), 2);
        return;
    }
    // The refresh comes after the write so that the main window reads the new state. Both lists
    // are refreshed, as realising concerns the planned and the done one. Without a main window the
    // step is skipped.
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMain();
        main->OdswiezMainZaplanowane();
        main->StanKont();
    }
    accept();
}

// Puts the plain refusals before the questions, so nobody confirms an early date or an overdraft
// for an entry that would be refused anyway. The overdraft question comes last.
bool frmEdycjaTransakcji::ConfirmEntry(double amount, const QDate& date)
{
    const bool income = HandOver.Editor.EditRecordType == EditRecordTypes::Income;
    auto refuse = [](const char* message, const char* title) {
        MyMsgBox(GetText(message), 1, GetText(title), 2);
        return false;
    };
    if (amount == 0) {
        return income ? refuse("frmEdycjaTransakcji31", "frmEdycjaTransakcji32")
                      : refuse("frmEdycjaTransakcji33", "frmEdycjaTransakcji34");
    }
    if (HandOver.Picked.CurrentAccount.Id == 0)
        return refuse("frmEdycjaTransakcji35", "frmEdycjaTransakcji36");
    if (HandOver.Picked.CurrentCategory.Code.isEmpty())
        return refuse("frmEdycjaTransakcji37", "frmEdycjaTransakcji38");
    // Asks only when the entry is dated before the account's creation day: for an account created
    // on the 10th, the 9th asks and the 10th passes. Without a valid creation date there is no
    // question. Answer 2 goes on.
    if (HandOver.Picked.CurrentAccount.CreationDate.isValid() && date < HandOver.Picked.CurrentAccount.CreationDate) {
        const QString question =
            GetText("frmEdycjaTransakcji39") + QStringLiteral("\r\n") + GetText("frmEdycjaTransakcji40");
        if (MyMsgBox(question, 2, GetText("frmEdycjaTransakcji41"), 1) != 2)
            return false;
    }
    // An income is passed as 0, which AskOverdraft lets through at once.
    return AskOverdraft(income ? 0 : amount);
}

// Asked before money leaves the account by a new or a realised expense; an
// income, a planned entry and a change to a stored done entry never ask.
bool frmEdycjaTransakcji::AskOverdraft(double expense)
{
    if (HandOver.Editor.ListSource == ListSources::Planned || expense <= 0)
        return true;
    // For a stored entry with Id 7, ListSource Realise makes this true and Done makes it false; a
    // new entry has Id 0 and is true as well.
    const bool newOrRealised = HandOver.Editor.EditRecordId == 0 || HandOver.Editor.ListSource == ListSources::Realise;
    if (!newOrRealised
        || !IsOverdrawn(HandOver.Picked.CurrentAccount.Kind, expense, HandOver.Picked.CurrentAccount.Balance,
                        HandOver.Picked.CurrentAccount.Limit))
        return true;
    // The figures come from the shared account record, so they are as recent as the last
    // ReadAccountFigures or pick.
    const QString question = OverdraftQuestion(
        {GetText("frmEdycjaTransakcji42"), GetText("frmEdycjaTransakcji43"), GetText("frmEdycjaTransakcji44"),
         GetText("frmEdycjaTransakcji45"), GetText("frmEdycjaTransakcji46")},
        QStringLiteral(", "), HandOver.Picked.CurrentAccount.Name, HandOver.Picked.CurrentAccount.Limit,
        HandOver.Picked.CurrentAccount.Balance, expense);
    return MyMsgBox(question, 2, GetText("frmEdycjaTransakcji47"), 1) == 2;
}

// Writes the row as ListSource asks: a new or changed planned or done entry,
// or a realise. A new row's description gets one blank more than a changed
// one's. False when the data file refused the change.
bool frmEdycjaTransakcji::WriteEntry(const QDate& date, double amount, const QString& description)
{
    // The comparison relies on the order of the ListSources values, with Planned lowest and
    // Realise highest. Outside that range nothing is written, yet true is returned and OK closes
    // the window without an error message.
    if (HandOver.Editor.ListSource < ListSources::Planned || HandOver.Editor.ListSource > ListSources::Realise)
        return true;
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db)
        return false;
    EntryValues values;
    values.date = date;
    // The amount goes to one side only. An expense of 25 gives kind 2 and expense 25, and income
    // keeps the default of EntryValues.
    values.kind = HandOver.Editor.EditRecordType == EditRecordTypes::Income ? 1 : 2;
    (values.kind == 1 ? values.income : values.expense) = amount;
    values.description = description;
    values.categoryCode = HandOver.Picked.CurrentCategory.Code;
    values.accountId = HandOver.Picked.CurrentAccount.Id;
    values.counterpartyId = HandOver.Picked.CurrentCounterparty.Id;
    // Realise also comes with a nonzero Id, so it has to be excluded here; otherwise the planned
    // row would be updated in place and not realised.
    if (HandOver.Editor.ListSource != ListSources::Realise && HandOver.Editor.EditRecordId != 0)
        return UpdateEntry(*db, HandOver.Editor.ListSource == ListSources::Planned ? Ledger::Planned : Ledger::Done,
                           HandOver.Editor.EditRecordId, values);
    values.description += u' ';
    // The values from the window are passed along, so changes made before pressing Realise go into
    // the done entry. As with InsertEntry, 0 stands for failure.
    if (HandOver.Editor.ListSource == ListSources::Realise)
        return RealiseEntry(*db, HandOver.Editor.EditRecordId, values) != 0;
    return InsertEntry(*db, HandOver.Editor.ListSource == ListSources::Planned ? Ledger::Planned : Ledger::Done, values)
           != 0;
}

}  // namespace brivna
