#pragma once
// What a window hands the list it opens: which entries or transfers to show,
// as values. The statements that read them are in core/data/ListQueries.

#include <QDate>
#include <QString>

#include <optional>

namespace brivna {

// Which pair of tables a list reads: the planned items or the done ones.
enum class Ledger { Planned, Done };

// The order of a list: newest first (the browsers), oldest first (the
// reports), or soonest first with the highest id first on one date (the
// main window's planned items).
enum class ListOrder { NewestFirst, OldestFirst, SoonestFirst };

// One account, the accounts of a kind, or all accounts.
struct AccountScope {
    enum class Level { All, Kind, Account };
    Level level = Level::All;
    qint64 id = 0;  // the kind (1 to 6) for Kind, the account id for Account

    static AccountScope all() { return {}; }
    static AccountScope kind(int kind) { return {Level::Kind, kind}; }
    static AccountScope account(qint64 id) { return {Level::Account, id}; }
    bool operator==(const AccountScope&) const = default;
};

// One counterparty, or every entry that has a counterparty.
struct CounterpartyScope {
    bool all = false;
    qint64 id = 0;  // the counterparty when not all

    static CounterpartyScope one(qint64 id) { return {false, id}; }
    static CounterpartyScope everyone() { return {true, 0}; }
    bool operator==(const CounterpartyScope&) const = default;
};

// Which amount an entry must or must not carry.
enum class EntrySide {
    Any,
    Incomes,         // an income amount other than zero
    Expenses,        // an expense amount other than zero
    WithoutExpense,  // no expense amount (incomes and entries of zero)
    WithoutIncome,   // no income amount (expenses and entries of zero)
};

// The income and expense entries a list shows. An entry shows only when its
// account exists and a category of its own kind has its code.
struct EntryListFilter {
    Ledger Book = Ledger::Done;
    AccountScope Account{};
    int CategoryKind = 0;                             // 1 income, 2 expense; 0 any kind
    QString CategoryCode{};                           // with CategoryKind: empty for every code of the kind
    bool CategorySubtree = false;                     // the code and every code below it (none for an empty code)
    std::optional<CounterpartyScope> Counterparty{};  // none: with a counterparty or without
    EntrySide Side = EntrySide::Any;
    // A typed phrase ("*" and "?" are wildcards) matched against the
    // description, both amounts as the lists show them (two decimals with
    // DecimalSeparator; the blanks grouping thousands may be typed or not),
    // the category, the counterparty and the account. Empty: no search.
    QString SearchPhrase{};
    QString DecimalSeparator = QStringLiteral(".");
    QDate First{}, Last{};  // the period's first and last day; a null date leaves that side open
    bool operator==(const EntryListFilter&) const = default;
};

// The transfers a list shows: those whose two accounts exist and of which
// either side lies in the account scope.
struct TransferListFilter {
    Ledger Book = Ledger::Done;
    AccountScope Account{};
    QDate First{}, Last{};
    bool operator==(const TransferListFilter&) const = default;
};

// The end of the range of category codes that begin with a code: every code
// of the subtree lies in [code, SubtreeEnd(code)) in code point order.
QString SubtreeEnd(const QString& code);

}  // namespace brivna
