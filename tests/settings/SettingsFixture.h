#pragma once
// The window-test base with the settings row of a new file and the default
// colours.

#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Forms.h"
#include "tests/support/WindowTest.h"

#include <QVariantMap>

namespace brivna::test {

class SettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The row that the start-up adds to a new file.
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
        SetupCopy.colours() = DefaultColourProfile();
    }
    void TearDown() override
    {
        ColourTargetForm = nullptr;
        WindowTest::TearDown();
    }

    // The whole settings row, column by column.
    QVariantMap setupRow()
    {
        QVariantMap row;
        Recordset rs = db().query("SELECT * FROM setup");
        for (int i = 0; !rs.isEof() && i < rs.fieldCount(); ++i)
            row.insert(rs.fieldName(i), rs.value(i));
        return row;
    }
    // Every later change of the settings row fails, as in a file that cannot be written.
    void failSetupWrites()
    {
        ASSERT_TRUE(db().executeScript(QStringLiteral(
            "CREATE TRIGGER setup_read_only BEFORE UPDATE ON setup BEGIN SELECT RAISE(ABORT, 'read-only'); END;")));
    }
};

}  // namespace brivna::test
