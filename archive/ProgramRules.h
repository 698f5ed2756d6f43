#pragma once
// The rules Brivna relies on in its data file that the engine's check of a
// file does not know. A leaf of one table copied over a page of another
// holds together as a page, and the engine reads its records as rows of the
// table it now stands in; a value changed in place reads as well as the
// value it was. The engine's integrity check compares each index with its
// table's rows, so such damage hides in the tables and columns no index
// holds, and in what no index can tell (two categories under one code, a
// reference to a row that is not there). These rules are checked of every
// file a repair reads and of every file it hands over:
// - each value fits its column's declared type and NOT NULL (read row by
//   row only in the tables with a column no index holds: a type check of a
//   large table costs one query);
// - no table holds the records of another: a row of a table no index holds
//   that holds, under its rowid, the values of a row of a table the engine
//   vouches for through its indexes;
// - no rowid lies above its table's id counter;
// - one settings row at most;
// - the shipped rows (interface texts, name days, the wizard's sets) as the
//   program ships them, in a file of its own version; in a file of another,
//   which keeps the texts of the version that made it, under the keys this
//   one ships (a rebuilt file gets them as this one ships them);
// - every reference a kept row makes (account, category code, counterparty)
//   names a row of the file, read for the done entries and transfers from
//   the kept totals that count them;
// - one category of a kind holds a code;
// - each date of an entry, transfer or planned one is a day
//   ('YYYY-MM-DD'): the kept totals count a row under its date's month;
// - no text holds a zero byte: the program binds no text with such a
//   character (BindValues), and the last page of a long text's overflow
//   zeroed reads as them, the chain of pages whole;
// - every text is UTF-8: the program writes no other, and a byte of a text
//   garbled where no index carries it (a counterparty's address on a page
//   of overflow, an account's note, the settings) is found by nothing else.
// A file that breaks one is rebuilt, the rows that break them taken out of
// the rebuilt file and named, and a result that still breaks one is never
// handed over.

#include "archive/Placeholders.h"
#include "archive/RowRecovery.h"
#include "archive/ShownRowQueries.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace brivna {

// Where Devededu holds what a new data file holds (see data/).
inline const QString ShippedData = QStringLiteral(":/data");

// A rule of the program's that rows of a table break.
struct RuleBreak {
    enum class Rule {
        WrongTypes,
        OtherTablesRecords,
        AboveCounter,
        SettingsRows,
        ShippedRows,
        References,
        Codes,
        Dates,
        ZeroInText,
        TextNoUtf8
    };
    // A text that breaks TextNoUtf8: its row as the user sees it (by its
    // number alone in the program's own tables), its column, and the text
    // as read (each byte that is no UTF-8 as \xHH) and as Brivna shows it
    // (each such byte U+FFFD), as TextMended holds them.
    struct Text {
        ShownRow row;
        QString column;
        QString read{};
        QString shown{};
    };
    QString table;
    Rule rule = Rule::WrongTypes;
    qint64 rows = 0;  // how many rows (references, categories) break it
    std::vector<Text> texts{};
};

// The rules of the program's that the file breaks, by table (see the top of
// this file); `shippedData` is where the program's shipped rows are read
// from. Only reads the file.
std::vector<RuleBreak> FindRuleBreaks(Database& db, const QString& shippedData);

// A category whose code another category of its kind held as well.
struct CodeMended {
    qint64 rowid = 0;
    QString read;             // the code it was read with
    QString given;            // the code it holds now; empty when it was not kept
    bool byIndex = false;     // the damaged file's index of the categories holds `given` for its rowid
    bool outOfPlace = false;  // the code read is none the program gives under the category's parent
};

// A date a row was read with that is no date (see ReadRowidsWithNoDate),
// and the one it holds in the repaired file.
struct DateMended {
    QString table;
    qint64 rowid = 0;
    QString read;            // as read, a byte that is no UTF-8 shown as such
    QString given;           // 'YYYY-MM-DD'
    bool byIndexes = false;  // the damaged file's indexes that carry the date hold it; else the earliest date
};

// A value a row was read with that the program can use and that every
// witness of the damaged file holding it contradicts with one other value
// (a bit flipped on the row's page, or an old copy of it): a date, an
// account, category or counterparty (`referred` the table it names, with
// every column of the reference), or a description; and the value it holds
// in the repaired file, the witnesses' own.
struct ValueMended {
    QString table;
    qint64 rowid = 0;
    QStringList columns;
    QString referred;  // empty for a value that names no row
    QVariantList read;
    QVariantList given;
    bool byKeptTotals = false;  // the kept totals held the value given and not the one read
};

// A text a row was read with that the program never writes, and what the
// repaired file holds in its place: one holding a zero byte is kept up to
// its first zero byte, which is what the file proves of it; one whose bytes
// are no UTF-8 is kept whole, each such byte replaced as Brivna shows it
// (QString::fromUtf8, U+FFFD).
struct TextMended {
    QString table;
    qint64 rowid = 0;
    QString column;
    QString read;  // a cut text as Brivna shows it; one that was no UTF-8 with each such byte as \xHH
    QString kept;
};

// What mending a rebuilt file by the program's rules did.
struct RulesMended {
    // The settings row lost with its page, or found to be another table's
    // records: Brivna's start puts the default one in its place.
    bool settingsRowLost = false;
    // The wizard's mark lost with its page: whether a wizard was under way
    // cannot be told.
    bool wizardMarkLost = false;
    // The schema-version rows were several, or of another version: one of
    // this version kept, under the data file's password.
    bool versionRowMended = false;
    // Rows of the shipped tables differed from what the program ships: the
    // rebuilt file holds them as shipped.
    bool shippedRowsPutBack = false;
    // No schema-version row was left (lost with its page, or the records
    // there another table's): one of this version was made anew, with an
    // access verifier for the data file's password.
    bool versionRowMadeAnew = false;
    std::vector<CodeMended> codes;
    // Rows of the accounts, categories and counterparties read past their
    // page's count of cells and kept because rows kept name them.
    std::vector<std::pair<QString, qint64>> keptFromPastCount;
    // Rows whose reference named no row, given back what a witness of the
    // damaged file holds for them.
    std::vector<ReferenceMended> referencesGivenBack;
    // Rows naming an account or counterparty by a value no id can be, given
    // a new one for a placeholder.
    std::vector<ReferenceMended> referencesNumbered;
    // Amounts the program cannot use, given back by a witness or set to 0.
    std::vector<AmountMended> amounts;
    // Dates that were no date, given back by the indexes or set to the earliest.
    std::vector<DateMended> dates;
    // Values every witness contradicts, given back theirs (amounts are in `amounts`).
    std::vector<ValueMended> values;
    // Texts that held a zero byte, cut before it.
    std::vector<TextMended> textsCut;
    // Texts whose bytes were no UTF-8, made whole.
    std::vector<TextMended> textsMadeWhole;
};

// Takes out of the rebuilt file, open as `target`, the rows of its tables
// that break the program's rules of each row (a value its column cannot
// hold, another table's record, a settings row beyond the first), adding
// them to the records found in damaged bytes of their table's recovery
// (`recovered`), whose count of rows lost is then no more exact; takes out
// every shipped row, for the caller to put back as shipped; and notes a
// settings row or wizard mark lost with a damaged page. In the caller's
// transaction.
bool TakeOutRowsBreakingRules(Database& target, std::vector<TableRecovery>& recovered, RulesMended* mended);

// Takes out of the rebuilt file, open as `target`, the `doubtful` rows (those
// the damaged file's indexes of their table do not hold as they are) that
// hold, under their rowid, the record of a row of another table that its
// indexes vouch for: a leaf of that table copied over a page of theirs. They
// are added to the records found of their table's recovery and no longer
// doubtful. In one transaction.
bool TakeOutOtherTablesRecords(Database& target, std::vector<DoubtfulRows>& doubtful,
                               std::vector<TableRecovery>& recovered);

// Takes out of the rebuilt file, open as `target`, the `doubtful` rows that
// every witness of the damaged file `damaged` denies: no index of their
// table holds their rowid (one of them at least read whole) and, for the
// entries and transfers, the kept monthly totals of each account and month
// they count in fall short of the rows kept by exactly their amounts (a
// deleted row's record put back on its page). The rows of a table without
// an index, and the accounts, categories and counterparties, which other
// rows name, are kept. They are added to the records found of their table's
// recovery and no longer doubtful. In one transaction.
bool TakeOutRowsEveryWitnessDenies(Database& damaged, Database& target, std::vector<DoubtfulRows>& doubtful,
                                   std::vector<TableRecovery>& recovered);

// Mends each text of the rebuilt file `target` that the program never
// writes (see TextMended), into `mended`'s textsCut and textsMadeWhole; the
// shipped rows, put back as shipped, are left alone. In one transaction.
bool MendTexts(Database& target, RulesMended* mended);

// Settles the categories of the rebuilt file `target` that share a code:
// each is given back the code the categories' index of the damaged file
// holds for it, or the one missing code of its place that rows kept name;
// a further one is taken out and added to the records found. A category
// read with a code the index holds for no row is given back the code of its
// kind and place the index holds for it, where no category holds that code
// and rows kept name it: the index and the rows agree against the row. A
// category whose code is none the program gives under its parent is given
// the one missing code of its place too, or kept as read and named. (A code
// rows hold in bytes that are no UTF-8 was made whole by MendTexts, as the
// category's own.) A category given back the code the index holds, or taken
// out, is no longer `doubtful`. Then keeps the records found of the
// accounts, categories and counterparties that fit their table, lie within
// its id counter and that rows kept name, in place of a placeholder. In one
// transaction.
bool MendCodesAndNamedRows(Database& damaged, Database& target, std::vector<DoubtfulRows>& doubtful,
                           std::vector<TableRecovery>& recovered, RulesMended* mended);

}  // namespace brivna
