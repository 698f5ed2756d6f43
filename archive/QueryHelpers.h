#pragma once
// Small pieces the query sources of the archive utility share: names quoted
// into statements, the numbers, sets and maps a query's rows read into, and
// a database in memory with the program's own schema.

#include "archive/PlaceholderQueries.h"
#include "core/data/Database.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brivna {

// A name read from the file, quoted as an identifier: it never becomes part
// of a statement as anything but a name.
QString quoted(const QString& name);

qint64 firstNumber(const Recordset& row);
CategoryKey categoryKey(const Recordset& row);
// The numbers in the first column of a query's rows; none when it fails
// at once or part-way.
std::vector<qint64> readNumbers(Recordset rs);
// Every row of a query made by `read`, gathered into a set or a map (of
// pairs); nothing when the query fails at once or part-way.
template <typename Container, typename Read>
std::optional<Container> tryReadInto(Recordset rs, Read read)
{
    const auto rows = TryReadRows(std::move(rs), read);
    return rows ? std::optional<Container>(Container(rows->begin(), rows->end())) : std::nullopt;
}
// The condition that the columns hold the values bound in their order, as
// the engine stores them.
QString holdingValues(const QStringList& columns);
// A database in memory holding the shipped schema, brought up to date by
// the upgrade or not; none when it cannot be made.
std::unique_ptr<Database> programSchemaDatabase(bool upgraded = true);

}  // namespace brivna
