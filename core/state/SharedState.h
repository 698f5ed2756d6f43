#pragma once
// The shared variables and records through which windows hand each other
// their inputs and results. A caller writes the inputs of the window it opens,
// shows it modally through the form registry, and reads the results back here.
// Ids and list positions are 64-bit; dates are QDate (null = none).

#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/data/ListFilters.h"
#include "core/data/Today.h"
#include "core/state/HandOverCodes.h"

#include <QDate>
#include <QString>

#include <tuple>
#include <vector>

namespace brivna {

// ---- Records -----------------------------------------------------------------

struct PeriodFilterRecord {
    QString WhenText;   // the moment of the opening balance
    QString Text;       // the period's caption
    QDate First, Last;  // the period's first and last day; null for all time
};

// A list filter cut to a period.
template <typename Filter>
Filter WithinPeriod(Filter filter, const PeriodFilterRecord& period)
{
    filter.First = period.First;
    filter.Last = period.Last;
    return filter;
}

struct ColourProfile {
    QString tloaktywne, napisyaktywne, przyciskiaktywne, etykietyaktywne, napisyetykietaktywne;
    QString listajeden, listadwa, tlonieaktywne, napisynieaktywne;
    bool operator==(const ColourProfile&) const = default;
};

// The default colours of a new settings row, in field order.
ColourProfile DefaultColourProfile();

struct SetupRecord : ColourProfile {
    QString ProgramPassword;  // the stored (hashed) program password; empty = none
    QString NameDays;
    int ChartMode = 0;
    QString Notepad;
    QString UserId;
    QString OnlinePassword;

    ColourProfile& colours() { return *this; }
    const ColourProfile& colours() const { return *this; }
};

struct AccountRecord {
    qint64 Id = 0;
    QString Name;
    int Kind = 0;
    double Limit = 0;
    double Balance = 0;
    QDate CreationDate;
    bool operator==(const AccountRecord&) const = default;
};

struct CategoryRecord {
    QString Code;
    QString Name;
    QString ParentCode;
    int Kind = 0;
    bool operator==(const CategoryRecord&) const = default;
};

struct CounterpartyRecord {
    qint64 Id = 0;
    QString ShortName;
    bool operator==(const CounterpartyRecord&) const = default;
};

struct TemplateRecord {
    qint64 Id = 0;
    QString Name;
    int Kind = 0;
    qint64 ListIndex = 0;
};

// What the opener of a list browser chose to list; the browser adds its
// ledger (ListSource) and its period.
struct TransactionFilterRecord {
    EntryListFilter Filter;
    QString Caption;
};

struct TransferFilterRecord {
    TransferListFilter Filter;
    QString Caption;
};

struct CalculatorRecord {
    int Top = 0;
    int Left = 0;
    QString Value;
};

struct QuestionRecord {
    qint64 Id = 0;
    QString Text;
};

struct TransferSlipRecord {
    qint64 CounterpartyId = 0;
    qint64 ScheduledId = 0;
    bool IsDepositSlip = false;
    QString RecipientName, RecipientNameCd;
    QString RecipientLk, RecipientBank, RecipientAccount;
    QString Currency = QStringLiteral("PLN");
    QString Amount;
    QString SenderName, SenderNameCd;
    QString SenderLk, SenderBank, SenderAccount;
    QString Title, TitleCd;
    bool PrintDirect = false;
    bool PrePrinted = false;
};

struct ReportStateRecord {
    int LineCount = 0;
    int PageNumber = 0;
    int HeaderKind = 0;
    // What a list report prints, in which order: the entries or the transfers
    // its opener listed (none: an empty report).
    std::optional<EntryListFilter> ListedEntries;
    std::optional<TransferListFilter> ListedTransfers;
    ListOrder ListedOrder = ListOrder::OldestFirst;
    int LineWidth = 0;
    QString AccountsMode;
    bool Detailed = false;
    int RowIndent = 0;
    qint64 RowAccountId = 0;
};

struct DetailListRecord {
    bool ShowDate = false, ShowIncome = false, ShowExpense = false, ShowCategory = false;
    bool ShowAccount = false, ShowCounterparty = false, ShowDescription = false;
    EntryListFilter Entries;  // the done entries under a report row, listed oldest first
};

// ---- The settings copy ------------------------------------------------------------------

inline SetupRecord SetupCopy;

// ---- Window flags: which windows are open, what the main window's search reached --------

struct WindowFlags {
    OpenBrowsers OpenBrowser = OpenBrowsers::None;
    bool EditorOpen = false;
    bool TransferEditorOpen = false;
    bool TransactionListOpen = false;
    qint64 SearchNextIndex = 0;
};

inline WindowFlags Flags;

// ---- The hand-over between windows, grouped by who reads it ------------------------------
// A window writes the inputs of the window it opens here, shows it through the
// form registry and reads the results back. Each subsystem adds its inputs as
// one sub-struct of HandOverState and nowhere else.

// Read by the income/expense editor, the transfer editor and the receipt.
struct EditorInputs {
    ListSources ListSource = ListSources::Done;
    qint64 EditRecordId = 0;
    EditRecordTypes EditRecordType = EditRecordTypes::Expense;
    qint64 EditListIndex = 0;
    qint64 EditTransferId = 0;
    qint64 TransferListIndex = 0;
    bool CounterpartyFixed = false;
    QDate PresetDate;  // null = use the working date
};

// Read by the browsers and list windows.
struct BrowserInputs {
    BrowserModes BrowserMode = BrowserModes::Manage;
    TemplateListModes TemplateListMode = TemplateListModes::Manage;
    int DetailsPanelOpen = 0;
    int ChildWindowTop = 0;
    int ChildWindowLeft = 0;
    TransactionFilterRecord TransactionFilter;
    TransferFilterRecord TransferFilter;
};

// The working date and the period every list and total is cut to. The dates
// are set when a run starts (FreshHandOver).
struct PeriodInputs {
    PeriodKinds PeriodKind = PeriodKinds::All;
    QDate WorkingDate;
    QDate DateRangeFrom;
    QDate DateRangeTo;
    PeriodFilterRecord PeriodFilter;
};

// What a browser or picker chose, and what an opener hands to a dialog.
struct PickedRecords {
    AccountRecord CurrentAccount;
    CategoryRecord CurrentCategory;
    CounterpartyRecord CurrentCounterparty;
    TemplateRecord CurrentTemplate;
    QuestionRecord CurrentQuestion;
};

// Read by the report windows.
struct ReportInputs {
    ReportStateRecord ReportState;
    DetailListRecord DetailList;
};

// Read and written by the first-run wizard's pages.
struct WizardInputs {
    int WizardLeft = 0;
    int WizardTop = 0;
    int WizardColourProfile = 0;
    int WizardCategorySet = 0;
    bool WizardClosing = false;
    bool WizardFinished = false;
};

// What the savings window shows, kept for the savings report so that the
// report never reads the window's tree: the selected node's key and every
// node in tree order with its figures.
struct SavingsRow {
    QString Key;  // "Root" or a category code
    QString Text;
    double Percent = 0;  // the planned percent of a leaf; 0 on the other nodes
    double Base = 0;
    double Projection = 0;
    bool operator==(const SavingsRow&) const = default;
};

struct SavingsSnapshotRecord {
    QString SelectedKey;
    std::vector<SavingsRow> Rows;
};

struct HandOverState {
    EditorInputs Editor;
    BrowserInputs Browser;
    PeriodInputs Period;
    PickedRecords Picked;
    CalculatorRecord Calculator;
    TransferSlipRecord TransferSlip;
    ReportInputs Report;
    WizardInputs Wizard;
    SavingsSnapshotRecord Savings;
};

inline HandOverState HandOver;

// The hand-over as a run starts: nothing handed over yet, the working date
// and the date range on `day`.
HandOverState FreshHandOver(const QDate& day);

// Keeps parts of the shared state and puts them back when the scope ends: a
// window that opens another over an editor keeps the editor's inputs intact.
//   KeepShared keep(HandOver.Editor);
//   KeepShared keepPeriod(HandOver.Period.PeriodKind, HandOver.Period.DateRangeFrom);
template <typename... T>
class KeepShared {
public:
    explicit KeepShared(T&... values) : values_(values...), saved_(values...) {}
    ~KeepShared() { values_ = saved_; }
    KeepShared(const KeepShared&) = delete;
    KeepShared& operator=(const KeepShared&) = delete;

private:
    std::tuple<T&...> values_;
    std::tuple<T...> saved_;
};

}  // namespace brivna
