// The main window over a data file whose accounts page is damaged: it says
// once that the file is damaged, shows no balance it could not read (never
// 0.00 as if all were well), still shows what it could read, and writes
// nothing more into the file.
#include "core/data/Formats.h"
#include "core/state/Setup.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/MainTexts.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DamagedFile.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace brivna {
namespace {

using MainDamagedFileTest = test::MainWindowTest;

TEST_F(MainDamagedFileTest, ADamagedAccountsPageIsSaidOnceAndNoFigureIsMadeUp)
{
    const qint64 cash = addAccount(QStringLiteral("Wallet"), 1, 100);
    addAccount(QStringLiteral("Current"), 2, 2500);
    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addEntry("transakcje", today, 1, 1234.5, cash);
    addEntry("zaplanowane", today.addDays(3), 2, 80, cash);
    ASSERT_TRUE(db().execute("UPDATE setup SET notatnik='kept'"));
    CloseDatabase();
    test::DamagePage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("konta")).front(),
                     test::PageDamage::Zeroed);
    const QByteArray before = test::FileBytes(DataFilePath());
    ASSERT_TRUE(ConnectDatabase());

    load();
    window->show();
    for (int round = 0; round < 2; ++round) {
        window->OdswiezMain();
        window->OdswiezMainZaplanowane();
        window->OdswiezMainWewnetrzne();
        window->OdswiezMainWewnetrzneZaplanowane();
        window->StanKont();
    }
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_TRUE(responder.messages[0].text.startsWith(QStringLiteral("The data file is damaged")))
        << responder.messages[0].text.toStdString();
    EXPECT_TRUE(responder.messages[0].text.contains(QStringLiteral("Devededu")));
    EXPECT_EQ(responder.messages[0].icon, 2);

    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(window->lblKonto[kind]->text(), QString()) << kind;
    EXPECT_EQ(window->lblSuma->text(), QString());
    EXPECT_TRUE(window->chartMain->chart()->series().isEmpty());
    // What does not need the accounts is read and shown as ever.
    EXPECT_EQ(window->lblPrzychody->text(), FormatAmount(1234.5));
    EXPECT_EQ(window->lblZaplanowaneWydatki->text(), PlainNumberText(80));

    // The notepad cannot be saved any more: the user is asked and closes without it.
    window->txtNotatnik->setPlainText(QStringLiteral("new notes"));
    responder.answers = {2};
    EXPECT_TRUE(window->close());
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_TRUE(responder.messages[1].text.startsWith(QStringLiteral("The notepad could not be saved")));
    CloseDatabase();
    EXPECT_EQ(test::FileBytes(DataFilePath()), before);
}

// After the damage message the user closes the main window: a notepad left
// as it was loaded has nothing to save and closes without a word (the file
// untouched); one the user typed into cannot be saved, and the user is asked.
TEST_F(MainDamagedFileTest, ClosingWarnsOfTheNotepadOnlyWhenTheUserChangedIt)
{
    addAccount(QStringLiteral("Wallet"), 1, 100);
    ASSERT_TRUE(db().execute("UPDATE setup SET notatnik='kept'"));
    CloseDatabase();
    test::DamagePage(DataFilePath(), test::TreePages(DataFilePath(), QStringLiteral("konta")).front(),
                     test::PageDamage::Zeroed);
    const QByteArray before = test::FileBytes(DataFilePath());
    const struct {
        const char* typed;
        bool warns;
    } cases[] = {
        {"", false},
        {" and bread", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.messages.clear();
        SetDataFileDamagedHandler(SayDataFileDamaged);
        ASSERT_TRUE(ConnectDatabase());
        LoadSetup();
        load();
        window->show();
        window->StanKont();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_TRUE(responder.messages[0].text.startsWith(QStringLiteral("The data file is damaged")));
        EXPECT_EQ(window->txtNotatnik->toPlainText(), QStringLiteral("kept"));

        window->txtNotatnik->setFocus();
        window->txtNotatnik->moveCursor(QTextCursor::End);
        QTest::keyClicks(window->txtNotatnik, QLatin1String(c.typed));
        responder.answers = {2};  // asked: close without it
        QCloseEvent close;
        QCoreApplication::sendEvent(window, &close);
        EXPECT_TRUE(close.isAccepted());
        ASSERT_EQ(responder.messages.size(), c.warns ? 2u : 1u);
        if (c.warns) {
            EXPECT_TRUE(responder.messages[1].text.startsWith(QStringLiteral("The notepad could not be saved")));
        }
        UnloadForm(QStringLiteral("frmMain"));
        CloseDatabase();
        EXPECT_EQ(test::FileBytes(DataFilePath()), before);
    }
}

}  // namespace
}  // namespace brivna
