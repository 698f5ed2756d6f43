#pragma once
// The counterparties tests' fixture: a fresh data file in the English edition
// with the date patterns loaded, today and the working date pinned, the
// folder's windows registered with plain stand-ins for the windows of other
// folders that they open, and the recording responder.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "counterparties/CounterpartyQueries.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QStringList>

#include <ostream>

// Texts show as text in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace brivna::test {

class CounterpartiesTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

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
    RecordingResponder responder;
};

}  // namespace brivna::test
