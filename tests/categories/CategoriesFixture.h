#pragma once
// The categories tests' fixture: a fresh data file in the English edition
// with the date patterns loaded, today and the working date pinned, the
// folder's windows registered, and the recording responder.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QStringList>

#include <ostream>

// Texts show as text in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace brivna::test {

// A plain dialog registered under a form name for the test's duration, for
// windows of other folders that the categories windows open.
class StandIns {
public:
    explicit StandIns(const QStringList& names);
    ~StandIns();

private:
    QStringList names_;
};

class CategoriesTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The day the tests take as today and as the working date.
    static QDate today() { return {2024, 5, 15}; }
    // A column of the category row of a kind and code, as stored.
    QVariant categoryValue(int kind, const QString& code, const char* column);
    // The codes of a kind, in code order.
    QStringList codes(int kind);
    // kategoria of every row of a table, in id order.
    QStringList entryCodes(const char* table);

    RecordingResponder responder;
};

}  // namespace brivna::test
