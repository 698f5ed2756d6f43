/*
 * Starts the window test base, registers the category windows on top, and reads stored rows back
 * through SQL for the tests.
 */
#include "tests/categories/CategoriesFixture.h"

#include "categories/CategoriesForms.h"

namespace brivna::test {

void CategoriesTest::SetUp()
{
    WindowTest::SetUp();
    RegisterCategoriesForms();
}

QVariant CategoriesTest::categoryValue(int kind, const QString& code, const char* column)
{
    // A placeholder can bind only values, so the column name is spliced in, quoted.
    return db().scalar(
        {QStringLiteral("SELECT \"%1\" FROM kategorie WHERE rodzaj=? AND identyfikator=?").arg(QLatin1String(column)),
         {kind, code}});
}

QStringList CategoriesTest::codes(int kind)
{
    QStringList result;
    // BINARY compares bytes, so "{" comes after "z".
    for (Recordset rs = db().query(
             {"SELECT identyfikator FROM kategorie WHERE rodzaj=? ORDER BY identyfikator COLLATE BINARY", {kind}});
         !rs.isEof(); rs.moveNext())
        result << rs.value(0).toString();
    return result;
}

QStringList CategoriesTest::entryCodes(const char* table)
{
    QStringList result;
    // Nothing is deduplicated: two rows under "ab" give "ab" twice.
    for (Recordset rs = db().query(QStringLiteral("SELECT kategoria FROM %1 ORDER BY id").arg(QLatin1String(table)));
         !rs.isEof(); rs.moveNext())
        result << rs.value(0).toString();
    return result;
}

}  // namespace brivna::test
