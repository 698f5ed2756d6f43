#pragma once
// The accounts tests' fixture: the window-test base in the English edition
// with today and the working date pinned, and the folder's windows registered.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/WindowTest.h"

#include <QStringList>

namespace brivna::test {

class AccountsTest : public WindowTest {
protected:
    AccountsTest() { pinnedDay = today(); }
    void SetUp() override;

    // The day the tests take as today and as the working date.
    static QDate today() { return {2024, 5, 15}; }
    QString kontaText(qint64 id, const char* column);
    int accountCount();
};

}  // namespace brivna::test
