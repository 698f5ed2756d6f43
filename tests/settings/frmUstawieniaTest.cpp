// The user's data and the program password: what OK stores, and the
// messages for each (old, new) pair of passwords.
#include "core/data/PasswordVerifier.h"
#include "core/dialogs/frmHaslo.h"
#include "settings/frmUstawienia.h"
#include "tests/settings/SettingsFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {
namespace {

// Tests tell an OK that went through from a refused one by isVisible(), so the windows come from
// open(), which shows them. Rows are compared through setupRow(), read from the database and not
// from the window.
class frmUstawieniaTest : public SettingsTest {
protected:
    // Stores the password in the form that CheckStoredPassword accepts, as a save by the window
    // would. The update has no WHERE because setup holds a single row. A failed assertion here
    // leaves only this helper, not the test that called it.
    void storePassword(const QString& password)
    {
        ASSERT_TRUE(db().execute({"UPDATE setup SET haslo=?", {MakeStoredPassword(password)}}));
    }
    QString storedPassword() { return setupRow().value(QStringLiteral("haslo")).toString(); }
    // The caller owns the window, so its boxes can still be read after OK or Cancel has closed it.
    std::unique_ptr<frmUstawienia> open()
    {
        auto window = std::make_unique<frmUstawienia>();
        window->show();
        return window;
    }
};

TEST_F(frmUstawieniaTest, LoadFillsTheUserDataButNeverThePassword)
{
    // lk gets three characters on purpose, one more than its box accepts from the keyboard, to
    // tell loading from typing.
    ASSERT_TRUE(db().execute({"UPDATE setup SET imie=?, nazwisko=?, lk=?, bank=?, konto=?",
                              {QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("123"),
                               QStringLiteral("10201026"), QStringLiteral("1234567890")}}));
    storePassword(QStringLiteral("secret"));
    const auto window = open();
    EXPECT_EQ(window->txtImie->text(), QStringLiteral("Anna"));
    EXPECT_EQ(window->txtNazwisko->text(), QStringLiteral("Nowak"));
    EXPECT_EQ(window->txtLk->text(), QStringLiteral("123"));  // a longer stored text is not cut
    EXPECT_EQ(window->txtBank->text(), QStringLiteral("10201026"));
    EXPECT_TRUE(window->txtHaslo->text().isEmpty());
    EXPECT_TRUE(window->txtHaslo2->text().isEmpty());
    EXPECT_EQ(window->txtHaslo->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window->chkUsunHaslo->isEnabled());
    EXPECT_TRUE(window->Label8->text().startsWith(QStringLiteral("A password is set.")));

    // What is typed into the bank boxes stops at their lengths.
    window->txtLk->clear();
    // The box is emptied first, so that the third key is refused for the length of the typed text
    // and not because of the text loaded before.
    QTest::keyClicks(window->txtLk, QStringLiteral("123"));
    EXPECT_EQ(window->txtLk->text(), QStringLiteral("12"));
}

TEST_F(frmUstawieniaTest, APasteKeepsItsFirstCharactersThatFit)
{
    ASSERT_TRUE(db().execute({"UPDATE setup SET lk=?", {QStringLiteral("123")}}));
    const auto window = open();
    // How each case prepares its box: a null `before` leaves the loaded text in place, and a
    // negative cursor stands for a selection of the whole text. `after` is the full text expected,
    // not just the pasted part.
    struct Case {
        QLineEdit* box;
        QString before;
        int cursor;
        QString pasted;
        QString after;
    };
    // The room for a paste is the box's length less the characters that stay. txtKonto takes 20
    // with blanks counted, so one digit of the fourth group fits. txtBank takes 8: with 1020 kept,
    // four letters go in at the cursor, and with 1020 selected, eight replace it.
    for (const Case& c : {
             Case{window->txtKonto, QString(), 0, QStringLiteral("10901014 0000 0712 1981 2874"),
                  QStringLiteral("10901014 0000 0712 1")},
             // Into the middle: the text around the cursor stays.
             Case{window->txtBank, QStringLiteral("1020"), 2, QStringLiteral("ABCDEFGH"), QStringLiteral("10ABCD20")},
             // Over a selection of the whole text.
             Case{window->txtBank, QStringLiteral("1020"), -1, QStringLiteral("ABCDEFGHIJ"),
                  QStringLiteral("ABCDEFGH")},
             // A longer stored text takes nothing more.
             Case{window->txtLk, QStringLiteral("123"), 3, QStringLiteral("4"), QStringLiteral("123")},
         }) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.pasted.toStdString());
        if (!c.before.isNull())
            c.box->setText(c.before);
        if (c.cursor < 0)
            c.box->selectAll();
        else
            c.box->setCursorPosition(c.cursor);
        // The text has to come through the clipboard and paste(), because setText() is not held to
        // the box's length: the last case relies on that to put three characters into txtLk.
        QGuiApplication::clipboard()->setText(c.pasted);
        c.box->paste();
        EXPECT_EQ(c.box->text(), c.after);
    }
}

TEST_F(frmUstawieniaTest, OkStoresTextsVerbatimAndTouchesNoOtherColumn)
{
    // These two columns are not edited in the window. They are filled so that an OK that wrote
    // them back empty would be noticed.
    ASSERT_TRUE(
        db().execute({"UPDATE setup SET notatnik=?, userid=?", {QStringLiteral("note"), QStringLiteral("u1")}}));
    // The expected row starts as a full copy of the stored one, and only the seven edited columns
    // are replaced below. The others, haslo among them, must therefore come back as they were.
    QVariantMap expected = setupRow();
    const QString injection = QStringLiteral("x'; DROP TABLE setup; --");
    const auto window = open();
    // The blanks around the name are dropped at the save, while the apostrophe inside it stays.
    window->txtImie->setText(QStringLiteral("  O'Brien  "));
    window->txtNazwisko->setText(injection);
    window->txtMiasto->setText(QStringLiteral("00-950 Łódź"));
    window->txtUlica->setText(QStringLiteral("Rue d'Arc 5"));
    window->txtLk->setText(QStringLiteral("12"));
    // Quotes of both kinds must reach the row as plain characters. A statement put together from
    // the texts would break on them.
    window->txtBank->setText(QStringLiteral("1'2"));
    window->txtKonto->setText(QStringLiteral("\"quoted\""));
    window->cmdOk_Click();

    EXPECT_TRUE(responder.messages.empty());
    EXPECT_FALSE(window->isVisible());
    expected[QStringLiteral("imie")] = QStringLiteral("O'Brien");
    expected[QStringLiteral("nazwisko")] = injection;
    expected[QStringLiteral("miasto")] = QStringLiteral("00-950 Łódź");
    expected[QStringLiteral("ulica")] = QStringLiteral("Rue d'Arc 5");
    expected[QStringLiteral("lk")] = QStringLiteral("12");
    expected[QStringLiteral("bank")] = QStringLiteral("1'2");
    expected[QStringLiteral("konto")] = QStringLiteral("\"quoted\"");
    const QVariantMap stored = setupRow();
    // Both sides are compared as text, so a column that comes back as a number instead of a string
    // is no difference.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(stored.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // The table still exists and has its one row, so the text with DROP TABLE was stored as data
    // and OK updated the row instead of adding another.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM setup").toInt(), 1);
}

// Typing on past a bank box's length adds nothing more, however many
// characters come; OK stores what the box shows, trimmed.
TEST_F(frmUstawieniaTest, TypingPastABankBoxsLengthAddsNothing)
{
    // `shown` and `stored` differ only for txtKonto: its leading blank takes one of the 20 places,
    // so 19 characters of the number fit, and the trimmed text that is stored is 19 long.
    const struct {
        const char* box;
        const char* column;
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"txtLk", "lk", "12345", "12", "12"},
        {"txtBank", "bank", "1020 1026 99", "1020 102", "1020 102"},
        {"txtKonto", "konto", " 1111 2222 3333 4444 5555", " 1111 2222 3333 4444", "1111 2222 3333 4444"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const auto window = open();
        // Looked up by object name, so the names in the table must match those the window gives
        // its boxes.
        auto* box = window->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
        window->cmdOk_Click();
        EXPECT_EQ(setupRow().value(QLatin1String(c.column)).toString(), QLatin1String(c.stored));
    }
}

// The message after OK, for each stored password and what the user did.
TEST_F(frmUstawieniaTest, PasswordMessagesFollowTheOldAndTheNewPassword)
{
    const QString none;
    const struct {
        const char* old;
        const char* typed;  // typed into both boxes
        bool remove;
        const char* title;      // of the message; "" for none
        const char* nowStored;  // the password that now opens the program; "" for none
    } cases[] = {
        {"", "", false, "", ""},
        {"", "abc", false, "", "abc"},              // a first password: no message
        {"abc", "", false, "", "abc"},              // empty boxes keep the password
        {"abc", "abc", false, "", "abc"},           // the same again
        {"abc", "  abc ", false, "", "abc"},        // blanks around do not count
        {"abc", "xyz", false, "Password", "xyz"},   // changed
        {"abc", "ABC", false, "Password", "ABC"},   // case counts
        {"abc", "", true, "Password removed", ""},  // removed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " -> " + c.typed + (c.remove ? " (remove)" : ""));
        // Each case stores its own old password first, so no case depends on what the one before
        // it left behind.
        storePassword(QString::fromLatin1(c.old));
        const QString before = storedPassword();
        responder.messages.clear();
        const auto window = open();
        if (c.remove) {
            // A real click, so that the window reacts and locks the password box. The case then
            // sets empty text in both boxes, and the password must go nevertheless, which tells it
            // from the case where empty boxes keep it.
            window->chkUsunHaslo->click();
            EXPECT_FALSE(window->txtHaslo->isEnabled());
        }
        window->txtHaslo->setText(QString::fromLatin1(c.typed));
        window->txtHaslo2->setText(QString::fromLatin1(c.typed));
        window->cmdOk_Click();

        EXPECT_FALSE(window->isVisible());
        const QString title = QString::fromLatin1(c.title);
        // An assertion and not an expectation, because messages[0] is read next.
        ASSERT_EQ(responder.messages.size(), title.isEmpty() ? 0u : 1u);
        if (!title.isEmpty()) {
            EXPECT_EQ(responder.messages[0].title, title);
            EXPECT_EQ(responder.messages[0].icon, 0);
        }
        const QString stored = storedPassword();
        const QString nowStored = QString::fromLatin1(c.nowStored);
        if (nowStored.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty());
        } else {
            EXPECT_TRUE(CheckStoredPassword(nowStored, stored));
            EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));  // never in clear
        }
        if (nowStored == QString::fromLatin1(c.old)) {
            // The stored texts themselves are compared. CheckStoredPassword would also accept a
            // newly made form of the same password and so miss a needless rewrite.
            EXPECT_EQ(stored, before);  // an unchanged password keeps its stored form
        }
    }
}

// A password typed with blanks around it, twice in the settings, opens the
// program at the next start when it is typed the same way again.
TEST_F(frmUstawieniaTest, APasswordWithBlanksAroundItOpensTheProgramTypedAsInTheSettings)
{
    // Eight characters with the blanks, so the limit of ten does not cut it and the test is about
    // the blanks alone.
    const QString typed = QStringLiteral(" pass 1 ");
    {
        // The settings window is gone at the end of this block, so the password window below can
        // take what it knows only from the stored row.
        const auto window = open();
        QTest::keyClicks(window->txtHaslo, typed);
        QTest::keyClicks(window->txtHaslo2, typed);
        QTest::mouseClick(window->cmdOk, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(responder.messages.empty());

    // The next start reads the row and asks for the password.
    ASSERT_EQ(ReadSetupRow(db(), SetupCopy), SetupRowRead::Read);
    // Without this check the test could go through with no password stored, and the password
    // window would have nothing to compare.
    ASSERT_FALSE(SetupCopy.ProgramPassword.isEmpty());
    frmHaslo password;
    password.show();
    QTest::keyClicks(password.txtHaslo, typed);
    QTest::mouseClick(password.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(password.result(), QDialog::Accepted);
    // It was filled just above, so it is the accepted window that emptied it.
    EXPECT_TRUE(SetupCopy.ProgramPassword.isEmpty());
}

// Blanks alone are no password: they are refused with a message, and the
// password stored before stays.
TEST_F(frmUstawieniaTest, APasswordOfBlanksOnlyIsRefused)
{
    // Run without and with a stored password, because blanks must be taken neither for a first
    // password nor, once trimmed to nothing, for empty boxes that keep the old one.
    for (const char* old : {"", "abc"}) {
        SCOPED_TRACE(old);
        storePassword(QString::fromLatin1(old));
        const QVariantMap before = setupRow();
        responder.messages.clear();
        const auto window = open();
        QTest::keyClicks(window->txtHaslo, QStringLiteral("   "));
        QTest::keyClicks(window->txtHaslo2, QStringLiteral("   "));
        QTest::mouseClick(window->cmdOk, Qt::LeftButton);
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].title, QStringLiteral("Blank password"));
        EXPECT_EQ(responder.messages[0].text, QStringLiteral("A password cannot be blanks only."));
        EXPECT_EQ(responder.messages[0].icon, 2);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(setupRow(), before);
    }
}

TEST_F(frmUstawieniaTest, DifferentBoxesAreRefusedAndNothingIsStored)
{
    // In the last pair the first box is full with ten characters and the repeat has eleven. If the
    // repeat were cut to ten as well, the two would be equal and the slip would pass unnoticed.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abd"},
        {"abc", "abc "},                // a blank counts here, although both would be stored alike
        {"abcdefghij", "abcdefghijk"},  // the repeat box takes any length
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(second);
        responder.messages.clear();
        const QVariantMap before = setupRow();
        const auto window = open();
        // A valid change beside the bad passwords: the refusal must hold back the whole save, not
        // the password alone.
        window->txtImie->setText(QStringLiteral("changed"));
        window->txtHaslo->setText(QString::fromLatin1(first));
        window->txtHaslo2->setText(QString::fromLatin1(second));
        window->cmdOk_Click();
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].title, QStringLiteral("Passwords differ"));
        EXPECT_EQ(responder.messages[0].icon, 0);
        EXPECT_TRUE(window->isVisible());
        // The rejected text stays in the box as it was typed, with its blank, so the user can
        // correct it.
        EXPECT_EQ(window->txtHaslo2->text(), QString::fromLatin1(second));
        EXPECT_EQ(setupRow(), before);
    }
}

TEST_F(frmUstawieniaTest, AnEleventhCharacterIsCutWithAWarning)
{
    const auto window = open();
    // Typed key by key, so the single message also shows that the first ten characters brought
    // none.
    QTest::keyClicks(window->txtHaslo, QStringLiteral("abcdefghijk"));
    EXPECT_EQ(window->txtHaslo->text(), QStringLiteral("abcdefghij"));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Password too long"));
    EXPECT_EQ(responder.messages[0].icon, 2);

    window->txtHaslo->clear();
    window->txtHaslo->insert(QStringLiteral("123456789012345"));  // pasted
    EXPECT_EQ(window->txtHaslo->text(), QStringLiteral("1234567890"));
    // The count goes on from the typed part: one message there and one here, although the
    // insertion loses five characters and not one.
    EXPECT_EQ(responder.messages.size(), 2u);
}

TEST_F(frmUstawieniaTest, AFailedSaveSaysSoAndKeepsWhatWasTyped)
{
    // The password is stored before the writes are made to fail, since the helper itself writes to
    // setup.
    storePassword(QStringLiteral("abc"));
    const QVariantMap before = setupRow();
    failSetupWrites();
    const auto window = open();
    window->txtImie->setText(QStringLiteral("Anna"));
    window->txtHaslo->setText(QStringLiteral("xyz"));
    window->txtHaslo2->setText(QStringLiteral("xyz"));
    window->cmdOk_Click();
    // Changing abc to xyz would bring the "Password" message after a good save. A single message
    // means that it waits for the result of the write.
    ASSERT_EQ(responder.messages.size(), 1u);  // no "changed" message
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    EXPECT_EQ(responder.messages[0].icon, 2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->txtImie->text(), QStringLiteral("Anna"));
    EXPECT_EQ(setupRow(), before);
}

TEST_F(frmUstawieniaTest, CancelAndEscStoreNothing)
{
    const QVariantMap before = setupRow();
    const auto window = open();
    window->txtImie->setText(QStringLiteral("Anna"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());  // the window has no cancel button
    window->cmdAnuluj_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(setupRow(), before);
    EXPECT_TRUE(responder.messages.empty());

    // A new window is needed because the closed one still holds the typed name. The new one shows
    // what loading finds.
    const auto reopened = open();
    EXPECT_TRUE(reopened->txtImie->text().isEmpty());
    EXPECT_FALSE(reopened->chkUsunHaslo->isEnabled());  // no password to remove
}

}  // namespace
}  // namespace brivna::test
