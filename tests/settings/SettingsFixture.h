#pragma once
// A fresh data file with the settings row of a new file, a responder that records the
// message boxes and answers the colour dialog from a script, and the shared
// settings copy put back after each test.

#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Forms.h"
#include "tests/support/TestDataFile.h"

#include <QColor>
#include <QVariantMap>

#include <deque>
#include <vector>

namespace brivna::test {

struct MessageCall {
    QString text;
    int buttons = 0;
    QString title;
    int icon = 0;
};

class SettingsResponder : public Responder {
public:
    SettingsResponder() { SetResponder(this); }
    ~SettingsResponder() override { SetResponder(nullptr); }

    int messageBox(const QString& text, int buttons, const QString& title, int icon) override
    {
        messages.push_back({text, buttons, title, icon});
        return 1;
    }
    QColor colour(const QColor& initial) override
    {
        colourAsked.push_back(initial);
        if (colours.empty())
            return {};
        const QColor chosen = colours.front();
        colours.pop_front();
        return chosen;
    }

    std::vector<MessageCall> messages;
    std::deque<QColor> colours;  // the colour dialog's answers; an invalid colour is Cancel
    std::vector<QColor> colourAsked;
};

class SettingsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // The row that the start-up adds to a new file.
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
        savedSetup_ = SetupCopy;
        SetupCopy.colours() = DefaultColourProfile();
    }
    void TearDown() override
    {
        SetupCopy = savedSetup_;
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

    SettingsResponder responder;

private:
    SetupRecord savedSetup_;
};

}  // namespace brivna::test
