#include "tests/categories/CategoriesFixture.h"

#include "categories/CategoriesForms.h"
#include "core/data/SchemaUpgrade.h"

#include <QDialog>

namespace brivna::test {

StandIns::StandIns(const QStringList& names) : names_(names)
{
    for (const QString& name : names_)
        RegisterForm(name, [] { return new QDialog; });
}

StandIns::~StandIns()
{
    for (const QString& name : names_)
        UnregisterForm(name);
}

void CategoriesTest::SetUp()
{
    PinToday(today());
    EditionLanguage = 2;
    DataFileTest::SetUp();
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    RegisterCategoriesForms();
}

void CategoriesTest::TearDown()
{
    UnloadAllForms();
    DataFileTest::TearDown();
}

QVariant CategoriesTest::categoryValue(int kind, const QString& code, const char* column)
{
    return db().scalar({QStringLiteral("SELECT \"%1\" FROM kategorie WHERE rodzaj=? AND identyfikator=?").arg(QLatin1String(column)),
                        {kind, code}});
}

QStringList CategoriesTest::codes(int kind)
{
    QStringList result;
    for (Recordset rs = db().query({"SELECT identyfikator FROM kategorie WHERE rodzaj=? ORDER BY identyfikator COLLATE BINARY", {kind}});
         !rs.isEof(); rs.moveNext())
        result << rs.value(0).toString();
    return result;
}

QStringList CategoriesTest::entryCodes(const char* table)
{
    QStringList result;
    for (Recordset rs = db().query(QStringLiteral("SELECT kategoria FROM %1 ORDER BY id").arg(QLatin1String(table)));
         !rs.isEof(); rs.moveNext())
        result << rs.value(0).toString();
    return result;
}

}  // namespace brivna::test
