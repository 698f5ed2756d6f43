#pragma once
// The shared variables and records through which windows hand each other
// their inputs and results. A caller writes the inputs of the window it opens,
// shows it modally through the form registry, and reads the results back here.
// Ids and list positions are 64-bit; dates are QDate (null = none).

#include "Database.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <cstdint>

#include <QWidget>

namespace brivna {

// ---- Records -----------------------------------------------------------------

struct PeriodFilterRecord {
    SqlCondition Where;        // the period, beginning with " AND" (one blank for all time)
    SqlCondition BeforeWhere;  // everything before the period (" AND 1=0 " for all time)
    QString WhenText;          // the moment of the opening balance
    QString Text;              // the period's caption
};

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

struct TransactionFilterRecord {
    SqlCondition Where;
    QString Caption;
};

struct TransferFilterRecord {
    SqlCondition Where;
    QString Caption;
    int AccountKind = 0;
    qint64 AccountId = 0;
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
    SqlCondition ReportSql;
    int LineWidth = 0;
    QString AccountsMode;
    bool Detailed = false;
    int RowIndent = 0;
    qint64 RowAccountId = 0;
};

struct DetailListRecord {
    bool ShowDate = false, ShowIncome = false, ShowExpense = false, ShowCategory = false;
    bool ShowAccount = false, ShowCounterparty = false, ShowDescription = false;
    SqlCondition Where;
};

// ---- Start-up and environment ------------------------------------------------------

inline int EditionLanguage = 2;  // 1 Polish, 2 English
inline QChar DecimalSeparator = u'.';
inline QString FixedFontName = QStringLiteral("Courier New");
inline int LayoutOffsetHeight = 0;
inline int LayoutOffsetTop = 0;
inline int LayoutOffsetLeft = 0;
inline bool FirstRunWizardRan = false;
inline QPointer<QWidget> ColourTargetForm;  // empties itself when the window goes
inline SetupRecord SetupCopy;

// The seven date patterns of the schema-version row (old pattern letters).
inline QString pubFormatDaty_ddpmmm;
inline QString pubFormatDaty_ddpmmmpyy;
inline QString pubFormatDaty_ddlmmmlyyyy;
inline QString pubFormatDaty_ddsmmmmsyyyy;
inline QString pubFormatDaty_dd_mmm_yy;
inline QString pubFormatDaty_ddpmmmmpyy;
inline QString pubFormatDaty_ddpmmmmpyyyy;

// ---- Window modes, open flags and placement ---------------------------------------------

inline int BrowserMode = 1;       // 1 manage, 2 pick
inline int TemplateListMode = 1;  // 1 manage, 2 pick
inline int DetailsPanelOpen = 0;
inline int OpenBrowser = 0;  // 0 none, 1 accounts, 2 categories, 3 counterparties
inline bool EditorOpen = false;
inline bool TransferEditorOpen = false;
inline bool TransactionListOpen = false;
inline int ChildWindowTop = 0;
inline int ChildWindowLeft = 0;
inline bool CounterpartyFixed = false;
inline QDate PresetDate;  // null = use the working date
inline qint64 SearchNextIndex = 0;

// ---- Editors' inputs ----------------------------------------------------------------

inline int ListSource = 2;  // 1 planned, 2 done, 3 realise a planned item
inline qint64 EditRecordId = 0;
inline int EditRecordType = 2;  // 1 income, 2 expense, 3 transfer
inline qint64 EditListIndex = 0;
inline qint64 EditTransferId = 0;
inline qint64 TransferListIndex = 0;

// ---- Period ------------------------------------------------------------------------

inline int PeriodKind = 0;  // 0 all, 1 day, 2 week, 3 month, 4 quarter, 5 year, 6 range
inline QDate WorkingDate = QDate::currentDate();
inline QDate DateRangeFrom = QDate::currentDate();
inline QDate DateRangeTo = QDate::currentDate();
inline PeriodFilterRecord PeriodFilter;

// ---- Filters, chosen items and other hand-overs ------------------------------------------

inline TransactionFilterRecord TransactionFilter;
inline TransferFilterRecord TransferFilter;
inline AccountRecord CurrentAccount;
inline CategoryRecord CurrentCategory;
inline CounterpartyRecord CurrentCounterparty;
inline TemplateRecord CurrentTemplate;
inline CalculatorRecord Calculator;
inline QuestionRecord CurrentQuestion;
inline TransferSlipRecord TransferSlip;
inline ReportStateRecord ReportState;
inline DetailListRecord DetailList;

// ---- First-run wizard -----------------------------------------------------------------

inline int WizardLeft = 0;
inline int WizardTop = 0;
inline int WizardColourProfile = 0;
inline int WizardCategorySet = 0;
inline bool WizardClosing = false;
inline bool WizardFinished = false;

}  // namespace brivna
