#pragma once
// The statements of the first-run wizard: the ready category sets, the
// accounts and counterparties its pages show, its mark in the data file and
// its finish. Free functions over a Database, returning rows.

#include "core/data/Database.h"
#include "core/state/SharedState.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// The columns of kreatorkategorie that hold a set's names, one per language.
enum class SetNameColumn { Polish, English };
// The column of a language's name (the texts table names it: "polski",
// "angielski"), taken from the list of known columns; nothing for any other text.
std::optional<SetNameColumn> SetNameColumnNamed(const QString& name);

struct SetCategoryRow {
    QString code;
    QString parentCode;  // "-" on the top level
    QString name;
};
// The categories of a ready set (1 to 6) by code, so that a parent comes
// before its children; none when they cannot be read.
std::vector<SetCategoryRow> QueryCategorySet(Database& db, int set, SetNameColumn names);

struct WizardAccountRow {
    qint64 id = 0;
    QString name;
    int kind = 0;
};
// Every account by kind, within a kind in the order of creation.
std::vector<WizardAccountRow> QueryWizardAccounts(Database& db);

struct WizardCounterpartyRow {
    qint64 id = 0;
    QString shortName;
    QString description;
};
// Every counterparty by short name.
std::vector<WizardCounterpartyRow> QueryWizardCounterparties(Database& db);

// Marks the file while a wizard runs: the accounts and counterparties that
// its pages store are taken back at the next start when the run never ends.
bool MarkWizardUnderWay(Database& db, const QDate& started);

// The wizard's finish, all or nothing: the categories of the set as expense
// categories, the colours into every settings row (into a new row holding
// only the colours when there is none), and the mark removed.
bool FinishWizard(Database& db, int set, SetNameColumn names, const ColourProfile& colours);

// A new or abandoned data file.

// True when categories, accounts and counterparties are all empty; false when
// any holds a row or a count cannot be read.
bool IsDataFileEmpty(Database& db);
// A first-run wizard marks the file while it runs (its pages store accounts
// and counterparties as they go); a mark found at start-up was left by a run
// that never ended. False when there is none or it cannot be read.
bool IsWizardUnderWay(Database& db);
// Discards what an abandoned first-run wizard added (its accounts and
// counterparties) with its mark, all or nothing; true when all went.
bool DiscardAbandonedWizardRows(Database& db);
// Settles a mark found at start-up. A run stores only accounts and
// counterparties before its finish, which takes the mark with it: beside
// those alone the mark is a run that never ended, and its rows go with it.
// Beside anything else (categories, entries, transfers, templates) the mark
// was left by a take-back that failed and the file has been worked on since:
// the mark alone goes and every row stays. All or nothing; true when done.
bool SettleWizardMark(Database& db);

}  // namespace brivna
