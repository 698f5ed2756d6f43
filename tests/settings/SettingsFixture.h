#pragma once
// A fresh data file with the settings row of a new file, the default colours
// and the recording responder.

#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QVariantMap>

namespace brivna::test {

class SettingsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // The row that the start-up adds to a new file.
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
        SetupCopy.colours() = DefaultColourProfile();
    }
    void TearDown() override
    {
        ColourTargetForm = nullptr;
        DataFileTest::TearDown();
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

    RecordingResponder responder;
};

}  // namespace brivna::test
