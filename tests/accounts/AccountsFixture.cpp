/*
 * Registers the accounts windows once the base setup has run, and reads the konta table directly
 * for the tests' checks.
 */
#include "tests/accounts/AccountsFixture.h"

#include "accounts/AccountsForms.h"

namespace brivna::test {

void AccountsTest::SetUp()
{
    WindowTest::SetUp();
    RegisterAccountsForms();
}

// The column name is spliced in quoted because a placeholder binds only values.
QString AccountsTest::kontaText(qint64 id, const char* column)
{
    return db()
        .scalar({QStringLiteral("SELECT \"%1\" FROM konta WHERE id=?").arg(QLatin1String(column)), {id}})
        .toString();
}

int AccountsTest::accountCount() { return db().scalar("SELECT COUNT(*) FROM konta").toInt(); }

}  // namespace brivna::test
