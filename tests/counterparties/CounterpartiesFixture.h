#pragma once
// The counterparties tests' fixture: the window-test base in the English
// edition with today and the working date pinned, the folder's windows
// registered with stand-ins for the windows of other folders that they open,
// and an account to plan with.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "counterparties/CounterpartyQueries.h"
#include "tests/support/WindowTest.h"

#include <QStringList>

namespace brivna::test {

class CounterpartiesTest : public WindowTest {
protected:
    CounterpartiesTest() { pinnedDay = today(); }
    void SetUp() override;

    // The day the tests take as today and as the working date.
    static QDate today() { return {2024, 5, 15}; }

    // A counterparty with all nine texts; the id is filled in.
    qint64 addCounterparty(CounterpartyDetails details);
    using DataFileTest::addCounterparty;
    // A planned (or, with "transakcje", done) income or expense of a counterparty.
    qint64 addPlanned(qint64 counterparty, const QDate& date, int kind, double amount,
                      const QString& description = QString(), const char* table = "zaplanowane");
    qint64 addTemplate(qint64 counterparty, const QString& name);
    int rowCount(const char* table);
    // Makes every change of the table fail, as a full or broken disk would.
    void failWritesTo(const char* table);

    qint64 account = 0;
};

}  // namespace brivna::test
