/*
 * Checks how passwords are turned into verifiers, matched against them and asked for at start. The
 * first tests call the verifier functions directly, with verifiers made on the spot and with fixed
 * ones. The window tests put a stored form in SetupCopy.ProgramPassword, drive frmHaslo through
 * its text box and click handlers, and read the outcome from the dialog result, the recorded
 * messages and SetupCopy. A right entry empties SetupCopy.ProgramPassword, so a test that opens
 * several windows has to fill it again. The splash and logo tests switch the shared
 * Env.EditionLanguage and put it back.
 */
#include "core/data/PasswordVerifier.h"
#include "core/data/Texts.h"
#include "core/dialogs/frmHaslo.h"
#include "core/dialogs/frmStart.h"
#include "core/platform/HelpWindow.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "core/ui/MainIcons.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

using namespace brivna;

TEST(ProgramPasswordTest, StoredFormIsASaltedHash)
{
    // An empty password has an empty stored form, not a hash of empty text, so an empty value can
    // stand for no password.
    EXPECT_EQ(MakeStoredPassword(QString()), QString());
    const QString stored = MakeStoredPassword(QStringLiteral("Sekret"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Sekret")));
    EXPECT_NE(MakeStoredPassword(QStringLiteral("Sekret")), stored);  // a new salt each time

    EXPECT_TRUE(CheckStoredPassword(QStringLiteral("Sekret"), stored));
    // Matching is exact: case counts, a trailing blank is not trimmed, and an empty entry does not
    // open a set password.
    for (const char* wrong : {"sekret", "Sekret ", ""})
        EXPECT_FALSE(CheckStoredPassword(QString::fromLatin1(wrong), stored)) << wrong;

    QStringList parts = stored.split(u'$');
    // Part 3 is the derived key, after the prefix, the work factor and the salt. The replacement
    // has 32 bytes, the length of a SHA-256 result, so the form still parses and only the
    // comparison of keys can refuse it.
    parts[3] = QString::fromLatin1(QByteArray(32, 'x').toBase64());
    EXPECT_FALSE(CheckStoredPassword(QStringLiteral("Sekret"), parts.join(u'$')));
    // A damaged stored form matches nothing, not even itself, and is no
    // verifier of any password; nor is another table's value read in its place.
    for (const char* bad : {"pbkdf2-sha256$x$abc$def", "pbkdf2-sha256$0$abc$def", "pbkdf2-sha256:1:zz:zz",
                            "pbkdf2-sha256$999999999$c2FsdA==$a2V5"}) {
        EXPECT_FALSE(CheckStoredPassword(QString::fromLatin1(bad), QString::fromLatin1(bad))) << bad;
        // If a damaged verifier counted as a password kept as typed, its own text would open the
        // program.
        EXPECT_FALSE(IsPlainStoredPassword(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(IsPasswordVerifier(QString::fromLatin1(bad))) << bad;
    }
    for (const char* other : {"7", "", "Justyny, Piotra, Nadii"})
        EXPECT_FALSE(IsPasswordVerifier(QString::fromUtf8(other))) << other;
    EXPECT_TRUE(IsPasswordVerifier(stored));
    EXPECT_FALSE(IsPlainStoredPassword(stored));
    // Empty text is neither a password kept as typed nor, as the loop above shows, a verifier.
    EXPECT_FALSE(IsPlainStoredPassword(QString()));
}

// The program makes its verifiers slow; the tests run with a cheap factor of
// their own, and every verifier is checked with the factor it carries.
TEST(PasswordWorkFactorTest, TheTestsMakeCheapVerifiersWhereTheProgramMakesSlowOnes)
{
    // A default-constructed record carries the program's own factors, whatever the test run has
    // set for itself.
    const PasswordWorkFactors program;
    EXPECT_EQ(program.programPassword, 200000);
    EXPECT_EQ(program.access, 20000);
    const QString testFactor = QString::number(test::TestPasswordWorkFactor);
    // Part 1 of the split form is the work factor. value(1) gives an empty string when the part is
    // missing, so a malformed form fails the comparison instead of reading past the list.
    EXPECT_EQ(MakeStoredPassword(QStringLiteral("Sekret")).split(u'$').value(1), testFactor);
    EXPECT_EQ(MakeAccessVerifier(QStringLiteral("qeh")).split(u'$').value(1), testFactor);

    const QString cheaper = MakePasswordVerifier(QStringLiteral("Sekret"), 3);
    EXPECT_TRUE(CheckStoredPassword(QStringLiteral("Sekret"), cheaper));
    EXPECT_FALSE(CheckStoredPassword(QStringLiteral("sekret"), cheaper));
}

// Verifiers made elsewhere keep matching: one that an earlier build stored as
// a data file's access verifier, and PBKDF2-HMAC-SHA-256 vectors that are
// published for the algorithm (a key of two blocks among them), in both forms.
TEST(PasswordVerifierTest, KnownVerifiersMatchTheirPasswordsOnly)
{
    // Fixed verifiers catch a mistake that making and checking share, which a round trip through
    // MakeStoredPassword would hide. One form separates its parts with $ and writes them in
    // Base64, the other uses colons and hexadecimal. The long key has 80 hexadecimal digits, or 40
    // bytes, more than the 32 that one SHA-256 block yields, so a second block has to be derived.
    const struct {
        const char* password;
        const char* verifier;
    } known[] = {
        {"qeh", "pbkdf2-sha256$20000$T/S4nQxKVR237l7f9YmvwA==$C3SJ9FNZIDNDiQ3mdcIA9q+wtewDxzOCrVJvT07dUbQ="},
        {"password", "pbkdf2-sha256:1:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "pbkdf2-sha256:4096:73616c74:c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword",
         "pbkdf2-sha256:4096:73616c7453414c5473616c7453414c5473616c7453414c5473616c7453414c5473616c74:"
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {"za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105",
         "pbkdf2-sha256:3:000102030405060708090a0b0c0d0e0f:"
         "ac089c3260af62bd8ebf5894f5e7c53aab6c276e9d5bbc1c5344ec690a169a2e"},
    };
    for (const auto& k : known) {
        const QString password = QString::fromUtf8(k.password);
        const QString verifier = QString::fromLatin1(k.verifier);
        SCOPED_TRACE(k.verifier);
        EXPECT_TRUE(CheckPasswordVerifier(password, verifier));
        // The arguments are the other way round here: CheckAccessVerifier takes the verifier
        // first, CheckPasswordVerifier the password.
        EXPECT_TRUE(CheckAccessVerifier(verifier, password));
        EXPECT_TRUE(IsPasswordVerifier(verifier));
        // Each known password contains lower-case letters, so its upper-case form really is a
        // different password.
        for (const QString& wrong : {password.toUpper(), password + u' ', password.chopped(1), QString()})
            EXPECT_FALSE(CheckPasswordVerifier(wrong, verifier)) << wrong.toStdString();
    }
}

TEST(ProgramPasswordTest, APasswordStoredAsTypedByAnOlderBrivnaMatchesExactlyItself)
{
    // The middle entry is shaped like a verifier but has a foreign prefix, so it is still a
    // password as typed. Only text that starts like the program's own forms is refused as damaged.
    for (const char* plain : {"Sekret", "md5$1$abc$def", "zażółć gęślą"}) {
        const QString stored = QString::fromUtf8(plain);
        EXPECT_TRUE(IsPlainStoredPassword(stored)) << plain;
        EXPECT_TRUE(CheckStoredPassword(stored, stored)) << plain;
        for (const QString& wrong : {stored.toUpper(), stored + u' ', stored.left(stored.size() - 1), QString()})
            EXPECT_FALSE(CheckStoredPassword(wrong, stored)) << plain << " / " << wrong.toStdString();
    }
}

namespace {

using brivna::test::MessageCall;

// Builds the call expected from the window by looking both texts up by key, so the tests do not
// depend on the wording. The two numbers are the same for all of the window's messages tested
// here.
MessageCall Message(const char* textKey, const char* titleKey)
{
    return {GetText(QString::fromLatin1(textKey)), 1, GetText(QString::fromLatin1(titleKey)), 2};
}

// Fixture for the password window: the second edition, a known password in the shared record, and
// a responder that collects messages for the tests to compare.
class PasswordWindowTest : public brivna::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        Env.EditionLanguage = 2;
        // Only the shared record is filled; a test that looks at the setup row has to insert one
        // itself.
        SetupCopy.ProgramPassword = Stored();
    }
    // One stored form for all the cases: making it is slow on purpose.
    static const QString& Stored()
    {
        // Made once per process. Another call to MakeStoredPassword would use a new salt, and the
        // comparison with Stored() after Cancel would fail.
        static const QString stored = MakeStoredPassword(QStringLiteral("Tajne1"));
        return stored;
    }
    brivna::test::RecordingResponder responder;
};

}  // namespace

TEST_F(PasswordWindowTest, ThreeAttemptsCaseSensitive)
{
    const MessageCall wrong = Message("frmHaslo4", "frmHaslo5");
    const MessageCall end = Message("frmHaslo6", "frmHaslo7");
    // Every wrong entry brings one message and the third brings the closing one as well, so three
    // wrong entries give four messages and end the dialog. A right entry brings none.
    const struct {
        const char* what;
        QStringList entries;
        std::vector<MessageCall> messages;
        bool finished;
        bool passwordGiven;
    } cases[] = {
        {"one letter in the wrong case", {"tajne1"}, {wrong}, false, false},
        {"three wrong entries", {"a", "Tajne", "TAJNE1"}, {wrong, wrong, wrong, end}, true, false},
        {"two wrong, then the right one", {"a", "b", "Tajne1"}, {wrong, wrong}, true, true},
        {"the right one at once", {"Tajne1"}, {}, true, true},
    };
    for (const auto& c : cases) {
        // An accepted case has emptied the password and the responder still holds its messages, so
        // both are reset before the next window.
        SetupCopy.ProgramPassword = Stored();
        responder.messages.clear();
        frmHaslo window;
        QSignalSpy finished(&window, &QDialog::finished);
        for (const QString& entry : c.entries) {
            window.txtHaslo->setText(entry);
            window.cmdOk_Click();
            // A finished window takes no more entries, and the check for a cleared box applies to
            // refused entries only. With a, b, Tajne1 the box is checked twice and the third entry
            // leaves the loop.
            if (!finished.isEmpty())
                break;
            EXPECT_TRUE(window.txtHaslo->text().isEmpty()) << c.what;
        }
        EXPECT_EQ(responder.messages, c.messages) << c.what;
        EXPECT_EQ(finished.size(), c.finished ? 1 : 0) << c.what;
        // The emptied password is the mark that the right one was given; after three wrong entries
        // it stays set.
        EXPECT_EQ(SetupCopy.ProgramPassword.isEmpty(), c.passwordGiven) << c.what;
        if (c.finished) {
            // Looked at only for a finished dialog, because an unfinished one already reads as
            // Rejected, the value 0.
            EXPECT_EQ(window.result(), c.passwordGiven ? QDialog::Accepted : QDialog::Rejected) << c.what;
        }
    }
}

TEST_F(PasswordWindowTest, CancelAndTheCloseBoxKeepThePassword)
{
    {
        frmHaslo window;
        window.cmdAnuluj_Click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    {
        frmHaslo window;
        // QDialog turns a close into a reject only while it is visible.
        window.show();
        window.close();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    EXPECT_EQ(SetupCopy.ProgramPassword, Stored());
    EXPECT_TRUE(responder.messages.empty());
}

// Data files of older Brivna versions hold the password as typed: it is taken
// once and stored hashed in its place.
TEST_F(PasswordWindowTest, APasswordStoredAsTypedIsAcceptedAndThenStoredHashed)
{
    ASSERT_TRUE(db().execute("INSERT INTO setup (haslo) VALUES ('Tajne1')"));
    // Reads the row afresh at each call, so the checks see what the window wrote and not an
    // earlier copy.
    const auto storedRow = [this] { return db().scalar("SELECT haslo FROM setup").toString(); };
    SetupCopy.ProgramPassword = QStringLiteral("Tajne1");
    frmHaslo window;
    window.txtHaslo->setText(QStringLiteral("tajne1"));
    window.cmdOk_Click();
    EXPECT_EQ(responder.messages, std::vector<MessageCall>{Message("frmHaslo4", "frmHaslo5")});
    // A refused entry must not touch the row; the conversion waits for the right password.
    EXPECT_EQ(storedRow(), QStringLiteral("Tajne1"));

    window.txtHaslo->setText(QStringLiteral("Tajne1"));
    window.cmdOk_Click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(SetupCopy.ProgramPassword.isEmpty());
    const QString hashed = storedRow();
    EXPECT_FALSE(IsPlainStoredPassword(hashed)) << hashed.toStdString();
    EXPECT_FALSE(hashed.contains(QStringLiteral("Tajne1")));
    // The new form has to accept the same password, or its owner would be locked out at the next
    // start.
    EXPECT_TRUE(CheckStoredPassword(QStringLiteral("Tajne1"), hashed));
}

// The help button, after Cancel in the tab order, opens the password window's
// own help topic.
TEST_F(PasswordWindowTest, HelpButtonOpensTheWindowsTopic)
{
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("HELP")));
    // The index page exists too, so a button that opened the general help would show up in the
    // check of the source below.
    for (const char* topic : {"index", "frmHaslo"}) {
        QFile page(QDir(folder()).filePath(QStringLiteral("HELP/%1.html").arg(QLatin1String(topic))));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>topic</body></html>");
    }
    InstallHelpKey();
    frmHaslo window;
    window.show();
    EXPECT_FALSE(window.cmdPomoc->icon().isNull());
    EXPECT_TRUE(window.cmdPomoc->text().isEmpty());
    EXPECT_EQ(window.cmdAnuluj->nextInFocusChain(), window.cmdPomoc);
    QTest::mouseClick(window.cmdPomoc, Qt::LeftButton);
    // Delivers whatever the click posted before the help window is looked for.
    QCoreApplication::sendPostedEvents();
    HelpWindow* help = ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->txtPomoc->source(),
              QUrl::fromLocalFile(QDir(folder()).filePath(QStringLiteral("HELP/frmHaslo.html"))));
    // The help window is found through a global function and not owned by this test, so it is
    // closed here.
    CloseHelpWindow();
    EXPECT_TRUE(window.isVisible());  // the password is still asked for
}

TEST_F(PasswordWindowTest, CaptionsAreLocalised)
{
    frmHaslo window;
    EXPECT_EQ(window.windowTitle(), GetText(QStringLiteral("frmHaslo1")));
    EXPECT_EQ(window.cmdAnuluj->text(), GetText(QStringLiteral("frmHaslo2")));
    // The caption is the same in each edition; the ampersand marks the O as the keyboard shortcut.
    EXPECT_EQ(window.cmdOk->text(), QStringLiteral("&OK"));
    EXPECT_EQ(window.txtHaslo->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.cmdOk->isDefault());
}

// The splash window names the edition and its web address as the main window
// and the rest of the edition's texts do.
TEST_F(PasswordWindowTest, SplashNamesTheEditionItStartsFor)
{
    const struct {
        int edition;
        const char* name;
        const char* address;
    } cases[] = {{1, "Brivna", "www.brivna.example"}, {2, "Tallowby", "www.tallowby.example"}};
    const int edition = Env.EditionLanguage;
    for (const auto& c : cases) {
        // Set before the splash is built, because its labels are read straight after construction.
        Env.EditionLanguage = c.edition;
        frmStart splash;
        EXPECT_EQ(splash.Label3->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(splash.Label1->text(), QString::fromLatin1(c.address));
    }
    Env.EditionLanguage = edition;
}

// The logo's coin bears the initial of the edition's name.
TEST(EditionLogoTest, CoinBearsTheEditionsInitial)
{
    const int edition = Env.EditionLanguage;
    // Sets the edition and then asks for the icon anew, so each image belongs to the language
    // passed in. The shared setting stays changed afterwards.
    auto logo = [](int language) {
        Env.EditionLanguage = language;
        return MainIcon(MainIconKind::Logo).pixmap(64, 64).toImage();
    };
    const QImage brivna = logo(1);
    const QImage tallowby = logo(2);
    Env.EditionLanguage = edition;
    EXPECT_NE(brivna, tallowby);
    // Drawing the same edition twice gives the same image, so the difference found above comes
    // from the edition and not from the drawing.
    EXPECT_EQ(tallowby, logo(2));
    // Restored a second time because the call to logo(2) in the check above changed the edition
    // again.
    Env.EditionLanguage = edition;
}
