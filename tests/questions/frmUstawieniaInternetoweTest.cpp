// The online account: the user id's length, the trimmed values, where the
// password is kept (the desktop's store through its seam, else the data
// file) and the link.
#include "core/state/OnlinePassword.h"
#include "questions/frmUstawieniaInternetowe.h"
#include "tests/questions/QuestionsFixture.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/PointerMoves.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Types into the online account dialog, presses OK, Escape or the link, and compares three places:
// the setup row in the data file, SetupCopy and the fake password store. A successful save has to
// bring them into agreement, while a refused or failed one has to leave them as they were. The
// fixture starts without a working password store, so a test that wants one switches it on before
// opening the dialog.
class frmUstawieniaInternetoweTest : public QuestionsTest {
protected:
    void SetUp() override
    {
        QuestionsTest::SetUp();
        // The base fixture fills in an account, which is cleared here so that each test starts
        // from none.
        SetupCopy.UserId.clear();
        SetupCopy.OnlinePassword.clear();
    }
    // Reads the row itself, so that a value changed only in SetupCopy does not pass for a saved
    // one.
    QString rowUserId() { return db().scalar("SELECT userid FROM setup").toString(); }
    QString rowPassword() { return db().scalar("SELECT hasloaktywacyjne FROM setup").toString(); }
};

TEST_F(frmUstawieniaInternetoweTest, AUserIdHasSixCharactersOrNone)
{
    // The length counts after trimming. "  ab c1  " becomes "ab c1", five characters with the
    // inner blank, and is refused. The Polish id has six characters although it takes ten bytes in
    // UTF-8. Blanks alone trim to nothing, which clears the id.
    const struct {
        QString typed;
        bool accepted;
        QString stored;
    } cases[] = {
        {QStringLiteral("abc12"), false, {}},
        {QStringLiteral("abc1234"), false, {}},
        {QStringLiteral("  ab c1  "), false, {}},
        {QStringLiteral("  abc123 "), true, QStringLiteral("abc123")},
        {QStringLiteral("żółć12"), true, QStringLiteral("żółć12")},
        {QStringLiteral("   "), true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Both the row and the shared copy get a known old id on each pass, so a refusal can be
        // told from a save.
        ASSERT_TRUE(SaveOnlineAccount(db(), QStringLiteral("old123"), QString()));
        SetupCopy.UserId = QStringLiteral("old123");
        responder.clear();
        frmUstawieniaInternetowe window;
        // 42 is neither Accepted (1) nor Rejected (0), so finding it afterwards shows that the
        // dialog was not finished.
        window.setResult(42);
        window.txtUserId->setText(c.typed);
        window.cmdOk_Click();
        EXPECT_EQ(window.result(), c.accepted ? int(QDialog::Accepted) : 42);
        EXPECT_EQ(rowUserId(), c.accepted ? c.stored : QStringLiteral("old123"));
        EXPECT_EQ(SetupCopy.UserId, c.accepted ? c.stored : QStringLiteral("old123"));
        EXPECT_EQ(responder.messages.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(responder.messages[0].title, QStringLiteral("Wrong user id"));
        }
    }
}

TEST_F(frmUstawieniaInternetoweTest, WithoutAStoreThePasswordIsKeptTrimmedInTheDataFileAndSaysSo)
{
    {
        // The inner scope destroys this window, so the one opened below has to get its values from
        // what was stored.
        frmUstawieniaInternetowe window;
        EXPECT_EQ(window.txtHasloAktywacyjne->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(window.lblMiejsceHasla->text().contains(QStringLiteral("kept in the data file")));
        window.txtUserId->setText(QStringLiteral("abc123"));
        window.txtHasloAktywacyjne->setText(QStringLiteral("  Tajne 1 "));
        window.cmdOk_Click();
    }
    // Only the outer blanks go; the one inside the password stays.
    EXPECT_EQ(rowPassword(), QStringLiteral("Tajne 1"));
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Tajne 1"));

    // Reopened, it shows what was stored; an empty password is allowed.
    frmUstawieniaInternetowe again;
    EXPECT_EQ(again.txtUserId->text(), QStringLiteral("abc123"));
    EXPECT_EQ(again.txtHasloAktywacyjne->text(), QStringLiteral("Tajne 1"));
    again.txtHasloAktywacyjne->clear();
    again.cmdOk_Click();
    EXPECT_EQ(rowPassword(), QString());
    EXPECT_EQ(SetupCopy.OnlinePassword, QString());
}

TEST_F(frmUstawieniaInternetoweTest, WithAStoreThePasswordIsKeptThereAndOneInTheFileMovesThere)
{
    // Switched on before the window is built, because opening the dialog is what moves the
    // password.
    store.answers = true;
    ASSERT_TRUE(SaveOnlineAccount(db(), QStringLiteral("abc123"), QStringLiteral("ZPliku1")));
    frmUstawieniaInternetowe window;
    EXPECT_EQ(window.txtHasloAktywacyjne->text(), QStringLiteral("ZPliku1"));
    // No button has been pressed yet: opening alone emptied the row and filled the store.
    EXPECT_EQ(rowPassword(), QString());
    EXPECT_EQ(store.entries[OnlinePasswordKey], QStringLiteral("ZPliku1"));
    EXPECT_TRUE(window.lblMiejsceHasla->text().contains(QStringLiteral("password store")));

    window.txtHasloAktywacyjne->setText(QStringLiteral("Nowe2"));
    window.cmdOk_Click();
    EXPECT_EQ(store.entries[OnlinePasswordKey], QStringLiteral("Nowe2"));
    // Saving with a working store must not put a copy of the password back into the data file.
    EXPECT_EQ(rowPassword(), QString());
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Nowe2"));
}

TEST_F(frmUstawieniaInternetoweTest, CancelAndAFailedSaveChangeNothing)
{
    ASSERT_TRUE(SaveOnlineAccount(db(), QStringLiteral("abc123"), QStringLiteral("Stare1")));
    SetupCopy.UserId = QStringLiteral("abc123");
    SetupCopy.OnlinePassword = QStringLiteral("Stare1");
    {
        frmUstawieniaInternetowe window;
        window.txtUserId->setText(QStringLiteral("xyz789"));
        window.txtHasloAktywacyjne->setText(QStringLiteral("Nowe1"));
        // QDialog turns Escape into reject(), so the typed values are dropped without a save.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    // The trigger makes each later UPDATE of setup fail. It is created only now, because the
    // account above had to be written first.
    ASSERT_TRUE(db().executeScript(QStringLiteral(
        "CREATE TRIGGER setup_read_only BEFORE UPDATE ON setup BEGIN SELECT RAISE(ABORT, 'read-only'); END;")));
    frmUstawieniaInternetowe window;
    window.setResult(42);
    window.txtUserId->setText(QStringLiteral("xyz789"));
    window.cmdOk_Click();
    // The failed save leaves the dialog open, so the user can try again or cancel.
    EXPECT_EQ(window.result(), 42);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Could not save"));
    EXPECT_EQ(rowUserId(), QStringLiteral("abc123"));
    EXPECT_EQ(SetupCopy.UserId, QStringLiteral("abc123"));
    EXPECT_EQ(SetupCopy.OnlinePassword, QStringLiteral("Stare1"));
}

TEST_F(frmUstawieniaInternetoweTest, TheLinkOpensItsOwnAddressAndIsRedUnderThePointer)
{
    OpenedUrls opened;
    // Qt passes https addresses to this object instead of starting a browser. The handler is taken
    // off again right after the click, since opened is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    frmUstawieniaInternetowe window;
    window.show();
    QTest::mouseClick(window.lblwww, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("https://tallowby.example/helpdesk/")));

    const QColor blue(0, 0, 255), red(255, 0, 0);
    window.Form_Activate();  // painting leaves the link alone
    EXPECT_EQ(TextColour(window.lblwww), blue);
    MovePointerOver(window.lblwww);
    EXPECT_EQ(TextColour(window.lblwww), red);
    // The link loses its red when the pointer reaches a neighbouring label, and further down when
    // it reaches a frame, so both ways of leaving it are tried.
    MovePointerOver(window.lblKomentarz);
    EXPECT_EQ(TextColour(window.lblwww), blue);
    MovePointerOver(window.lblwww);
    MovePointerOver(window.fraNoUser);
    EXPECT_EQ(TextColour(window.lblwww), blue);
}

}  // namespace
}  // namespace brivna::test
