#pragma once
// The categories tests' fixture: the window-test base in the English edition
// with today and the working date pinned, and the folder's windows registered.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/WindowTest.h"

#include <QStringList>

namespace brivna::test {

class CategoriesTest : public WindowTest {
protected:
    CategoriesTest() { pinnedDay = today(); }
    void SetUp() override;

    // The day the tests take as today and as the working date.
    static QDate today() { return {2024, 5, 15}; }
    // A column of the category row of a kind and code, as stored.
    QVariant categoryValue(int kind, const QString& code, const char* column);
    // The codes of a kind, in code order.
    QStringList codes(int kind);
    // kategoria of every row of a table, in id order.
    QStringList entryCodes(const char* table);
};

}  // namespace brivna::test
