/*
 * Prepares the data file and the windows for the counterparties tests and writes the rows these
 * start from. SetUp() stores one account, which planned items and templates then refer to, so the
 * helpers for them need it to have run. The insert helpers return the new row's id, with which a
 * test links further rows or checks the results.
 */
#include "tests/counterparties/CounterpartiesFixture.h"

#include "core/ui/FormNames.h"
#include "counterparties/CounterpartiesForms.h"

namespace brivna::test {

void CounterpartiesTest::SetUp()
{
    WindowTest::SetUp();
    RegisterCounterpartiesForms();
    RegisterStandIns({FormNames::frmEdycjaTransakcji, FormNames::frmEdycjaPrzelewu, FormNames::frmPrzegladTransakcji,
                      FormNames::frmRaportKontrahenta, FormNames::frmRaportKontrahentaWCzasie,
                      FormNames::frmZakresDat});
    account = addAccount(QStringLiteral("Bank"), 2);
}

qint64 CounterpartiesTest::addCounterparty(CounterpartyDetails details)
{
    // An id of 0 stands for a failed insert; the check reports it, but the test goes on.
    details.id = InsertCounterparty(db(), details);
    EXPECT_NE(details.id, 0);
    return details.id;
}

qint64 CounterpartiesTest::addPlanned(qint64 counterparty, const QDate& date, int kind, double amount,
                                      const QString& description, const char* table)
{
    return addEntry(table, date, kind, amount, account, QStringLiteral("a"), counterparty, description);
}

qint64 CounterpartiesTest::addTemplate(qint64 counterparty, const QString& name)
{
    EXPECT_TRUE(db().execute({"INSERT INTO szablony (rodzaj,nazwa,konto,kategoria,kontrahent) VALUES (2,?,?,'a',?)",
                              {name, account, counterparty}}));
    return db().lastInsertId();
}

int CounterpartiesTest::rowCount(const char* table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void CounterpartiesTest::failWritesTo(const char* table)
{
    // One trigger for each event, named like fail_szablony_DELETE, so a test can drop a single
    // one. Being temporary, they vanish with the connection.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                     .arg(QLatin1String(table), QLatin1String(event))));
    }
}

}  // namespace brivna::test
