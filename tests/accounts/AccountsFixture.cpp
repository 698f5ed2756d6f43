#include "tests/accounts/AccountsFixture.h"

#include "accounts/AccountsForms.h"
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

void AccountsTest::SetUp()
{
    PinToday(today());
    EditionLanguage = 2;
    DataFileTest::SetUp();
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    RegisterAccountsForms();
}

void AccountsTest::TearDown()
{
    UnloadAllForms();
    DataFileTest::TearDown();
}

QString AccountsTest::kontaText(qint64 id, const char* column)
{
    return db().scalar({QStringLiteral("SELECT \"%1\" FROM konta WHERE id=?").arg(QLatin1String(column)), {id}}).toString();
}

int AccountsTest::accountCount() { return db().scalar("SELECT COUNT(*) FROM konta").toInt(); }

}  // namespace brivna::test
