/*
 * Picks interface texts by Env.EditionLanguage, where 1 means Polish and any other value English:
 * by key from the jezyki table, or from two texts the caller passes, which needs no data file.
 */
#include "core/data/Texts.h"

#include "core/data/Database.h"
#include "core/data/Environment.h"

namespace brivna {

std::optional<QString> LookupText(const QString& key)
{
    Database* db = SharedDatabase();
    if (!db)
        return std::nullopt;
    const char* sql = Env.EditionLanguage == 1 ? "SELECT polski FROM jezyki WHERE kontrolka=?"
                                               : "SELECT angielski FROM jezyki WHERE kontrolka=?";
    Recordset rs = db->query({sql, {key}});
    if (rs.isEof())
        return std::nullopt;
    return rs.value(0).toString();  // a null text reads as ""
}

// A stored empty text counts as found, so the design text does not replace it.
QString GetText(const QString& key, const QString& designText) { return LookupText(key).value_or(designText); }

QString EditionText(const char* polish, const char* english)
{
    return QString::fromUtf8(Env.EditionLanguage == 1 ? polish : english);
}

}  // namespace brivna
