/*
 * Checks the SQLite data layer at work: how texts are bound, matched and sorted, how transactions
 * and recordsets end, what a failed statement leaves behind, and which files are refused as data
 * files. The fixture tests share the connection that db() returns, and those that close it connect
 * again before they end. The DataFileAccess tests that need a file build one in a temporary
 * folder, then open it by path or through the program folder and password settings. A recordset
 * starts on its first row, so the loops read first and call moveNext() after.
 */
#include "core/data/Database.h"
#include "core/data/PasswordVerifier.h"
#include "tests/support/Failures.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace brivna;
using brivna::test::DataFileTest;

class DatabaseTest : public DataFileTest {};

TEST_F(DatabaseTest, TextsAreStoredAndFoundExactlyAsTyped)
{
    // These names carry characters with a meaning elsewhere: the quote in SQL, "%" and "_" in
    // LIKE, the backslash as the escape character, "*" and "?" as typed wildcards.
    const QString names[] = {QStringLiteral("O'Brien's"), QStringLiteral("100% _net_"), QStringLiteral("Żółć Łódź"),
                             QStringLiteral("back\\slash"), QStringLiteral("a*b?c")};
    for (const QString& name : names)
        addCounterparty(name);
    // The search starts only when all the names are stored, so a pattern that matched too much
    // could bring back another name.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM kontrahent WHERE skrocona=?", {name}}).toInt(), 1);
        // LIKE has no escape character in SQLite unless the statement names one, so a pattern from
        // ContainsPattern needs this clause. The doubled backslash is one backslash by the time it
        // reaches SQL.
        EXPECT_EQ(
            db().scalar({"SELECT skrocona FROM kontrahent WHERE skrocona LIKE ? ESCAPE '\\'", {ContainsPattern(name)}})
                .toString(),
            name);
    }
}

// A bound text loses its zero characters wherever they stand: an editor
// keeps one pasted into it, and the check of the data file takes a zero
// byte in a text for a damaged page. Only zeros make an empty text, not a
// missing one. Bound as read, as the repair writes back what it read, the
// text keeps every byte.
TEST_F(DatabaseTest, BoundTextsLoseZeroCharactersUnlessBoundAsRead)
{
    const QChar zero(0);
    struct Case {
        QString bound;
        QString stored;
    };
    // Zeros stand in front, in the middle, at the end and alone; the last text has none and must
    // come through unchanged.
    const Case cases[] = {
        {zero + QStringLiteral("Shop"), QStringLiteral("Shop")},
        {QStringLiteral("Sh") + zero + QStringLiteral("op"), QStringLiteral("Shop")},
        {QStringLiteral("Shop") + QString(3, zero), QStringLiteral("Shop")},
        {QString(2, zero), QStringLiteral("")},
        {QStringLiteral("Żółć"), QStringLiteral("Żółć")},
    };
    // Reads the stored bytes as hex, so that a zero in the middle can't cut the answer short:
    // "Shop" gives 53686F70. The CASE has no ELSE, so a value that isn't a text gives NULL, while
    // an empty text gives an empty string. That is how the case of two zeros is told from a
    // missing text.
    const auto storedText = [&](qint64 id) {
        return db().scalar(
            {"SELECT CASE WHEN typeof(skrocona) = 'text' THEN hex(skrocona) END FROM kontrahent "
             "WHERE id=?",
             {id}});
    };
    const auto hexOf = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexOf(c.bound).toStdString());
        ASSERT_TRUE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {c.bound}}));
        EXPECT_EQ(storedText(db().lastInsertId()), hexOf(c.stored));

        // The second insert goes through a raw statement on the same connection, where BindValues
        // can be told to keep the text as read. lastInsertId() then gives the row of this insert.
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db().handle(), "INSERT INTO kontrahent (skrocona) VALUES (?)", -1, &insert, nullptr),
            SQLITE_OK);
        EXPECT_EQ(BindValues(insert, {c.bound}, TextBinding::AsRead), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // The test prepared this statement itself, so it also has to finalize it.
        sqlite3_finalize(insert);
        // The zeros are expected back here: a zero before "Shop" is stored as 0053686F70.
        EXPECT_EQ(storedText(db().lastInsertId()), hexOf(c.bound));
    }
}

TEST_F(DatabaseTest, LikeFoldsPolishLettersAndKeepsWildcards)
{
    addCounterparty(QStringLiteral("ŻABKA Łódź"));
    addCounterparty(QStringLiteral("Zabka Lodz"));
    // These two names differ only in their third character. If a typed "%" were a wildcard, "50%"
    // would find both; if "_" were one, "0_" would find "0%" in the first and "00" in the second.
    addCounterparty(QStringLiteral("50% off"));
    addCounterparty(QStringLiteral("500 off"));
    struct Case {
        QString typed;
        int matches;
    } cases[] = {
        {QStringLiteral("żabka"), 1},  // case folded for Polish capitals, not accent-stripped
        {QStringLiteral("ŁÓDŹ"), 1},
        {QStringLiteral("abka"), 2},
        {QStringLiteral("?abka"), 2},  // "?" is one character
        {QStringLiteral("Ż*dź"), 1},   // "*" is any run
        {QStringLiteral("50%"), 1},    // "%" typed by the user matches only itself
        {QStringLiteral("0_"), 0},     // so does "_"
        {QString(), 4},
    };
    // An empty search text sets no limit, so the last case finds all four rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM kontrahent WHERE skrocona LIKE ? ESCAPE '\\'",
                               {ContainsPattern(c.typed)}})
                      .toInt(),
                  c.matches);
    }
}

TEST_F(DatabaseTest, NameCollationSortsPolishNamesCaseInsensitively)
{
    // The order expected below is the Polish one, so the test sets the locale itself and doesn't
    // depend on that of the machine.
    test::ScopedLocale polish(QLocale(QLocale::Polish, QLocale::Poland));
    for (const char* name : {"żuk", "Zebra", "ala", "Łódź", "lis", "Ćma", "cebula"})
        addCounterparty(QString::fromUtf8(name));
    QStringList order;
    for (Recordset rs = db().query("SELECT skrocona FROM kontrahent ORDER BY skrocona COLLATE nazwa"); !rs.isEof();
         rs.moveNext())
        order << rs.value(0).toString();
    // Case never splits the list and the Polish letters sort beside their base letters.
    EXPECT_LT(order.indexOf(QStringLiteral("ala")), order.indexOf(QStringLiteral("cebula")));
    // Plain byte order would fail here: it gives Zebra, ala, cebula, lis, Ćma, Łódź, żuk, with the
    // capital Z first and the Polish letters last.
    EXPECT_LT(order.indexOf(QStringLiteral("cebula")), order.indexOf(QStringLiteral("lis")));
    EXPECT_LT(order.indexOf(QStringLiteral("Ćma")), order.indexOf(QStringLiteral("lis")));
    EXPECT_LT(order.indexOf(QStringLiteral("Łódź")), order.indexOf(QStringLiteral("Zebra")));
}

TEST_F(DatabaseTest, TransactionRollsBackWithoutCommit)
{
    {
        // The inner block ends the transaction: t is destroyed there without a commit, which takes
        // the insert back. The count has to be read after the block.
        Transaction t(db());
        addCounterparty(QStringLiteral("temporary"));
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kontrahent").toInt(), 0);
    {
        // A second transaction on the same connection also shows that the rollback left it ready
        // for a new one. After commit() the destructor must leave the row alone.
        Transaction t(db());
        addCounterparty(QStringLiteral("kept"));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kontrahent").toInt(), 1);
}

TEST_F(DatabaseTest, SameQueryNestedAndRepeated)
{
    addCounterparty(QStringLiteral("a"));
    addCounterparty(QStringLiteral("b"));
    const SqlCondition q("SELECT skrocona FROM kontrahent ORDER BY id");
    QStringList pairs;
    // Both loops run the same SQL at the same time, so each needs a position of its own. If they
    // shared one statement, the inner loop would run the outer one to its end and the pairs
    // starting with "b" would be lost.
    for (Recordset outer = db().query(q); !outer.isEof(); outer.moveNext())
        for (Recordset inner = db().query(q); !inner.isEof(); inner.moveNext())
            pairs << outer.value(0).toString() + inner.value(0).toString();
    EXPECT_EQ(pairs, (QStringList{"aa", "ab", "ba", "bb"}));
    // A finished recordset released before its statement is reused elsewhere.
    Recordset first = db().query(q);
    while (!first.isEof())
        first.moveNext();
    // The first recordset is at its end but not yet closed when the same query runs again. Closing
    // it late must not reset the statement under the second, which still stands on "a".
    Recordset second = db().query(q);
    first.close();
    EXPECT_EQ(second.value(0).toString(), QStringLiteral("a"));
}

TEST_F(DatabaseTest, RecordsetOutlivingTheConnectionClosesSafely)
{
    addCounterparty(QStringLiteral("a"));
    Recordset cached = db().query("SELECT skrocona FROM kontrahent");
    Recordset second = db().query("SELECT skrocona FROM kontrahent");  // not shared: the first is open
    // Both recordsets are still on a row when the connection goes away, so the two close() calls
    // after it must not reach for a statement that is gone.
    CloseDatabase();
    cached.close();
    second.close();
    EXPECT_TRUE(cached.isEof());
    ASSERT_TRUE(ConnectDatabase());
}

TEST_F(DatabaseTest, ARecordsetWhoseConnectionClosedReadsAsEndedAndEmpty)
{
    for (const char* name : {"a", "b", "c"})
        addCounterparty(QString::fromLatin1(name));
    // The cached statement and a second one made while it is in use.
    Recordset cached = db().query("SELECT skrocona FROM kontrahent ORDER BY skrocona");
    Recordset second = db().query("SELECT skrocona FROM kontrahent ORDER BY skrocona");
    Recordset finished = db().query("SELECT COUNT(*) FROM kontrahent");
    // COUNT(*) gives exactly one row, so this one step reaches the end while the connection is
    // still open.
    finished.moveNext();
    // A row is read before the connection closes, so the empty reads below can't come from a query
    // that found nothing.
    ASSERT_EQ(cached.value(0).toString(), QStringLiteral("a"));
    CloseDatabase();
    for (Recordset* rs : {&cached, &second}) {
        EXPECT_TRUE(rs->isEof());
        EXPECT_FALSE(rs->value(0).isValid());
        EXPECT_TRUE(rs->string(0).isEmpty());
        EXPECT_EQ(rs->integer(0), 0);
        EXPECT_FALSE(rs->isoDate(0).isValid());
        EXPECT_EQ(rs->fieldCount(), 0);
        // Moving on after the end is allowed and changes nothing, so a loop that is under way when
        // the connection closes simply stops.
        rs->moveNext();
        EXPECT_TRUE(rs->isEof());
        EXPECT_FALSE(rs->ok());  // its rows ended short
    }
    EXPECT_TRUE(finished.ok());  // it had read all its rows before
    ASSERT_TRUE(ConnectDatabase());
}

// The typed reads of long lists read what the general one reads; a date is
// read as Qt reads ISO dates.
TEST_F(DatabaseTest, TypedFieldsReadWhatTheGeneralReadReads)
{
    // Real dates stand beside days that don't exist (2023 has no 29 February), a month 13, a zero
    // month, short fields, a wrong separator, a letter among the digits, a time after the date and
    // an empty text. No results are written down, as Qt's own reading of the same text is the
    // measure.
    const char* dates[] = {"2024-05-01", "1999-12-31",       "2024-02-29", "2023-02-29", "2024-13-01",
                           "2024-00-10", "0000-01-01",       "2024-5-01",  "2024-05-1",  "2024/05/01",
                           "2024-0a-01", "2024-05-01T10:00", "",           "Żółć-05-01", "9999-12-31"};
    for (const char* date : dates) {
        Recordset rs = db().query({"SELECT ?", {QString::fromUtf8(date)}});
        SCOPED_TRACE(date);
        EXPECT_EQ(rs.isoDate(0), QDate::fromString(rs.value(0).toString(), Qt::ISODate));
        EXPECT_EQ(rs.string(0), rs.value(0).toString());
    }
    Recordset rs = db().query("SELECT NULL, 12.345, -7, 'Żółć', 9007199254740993");
    // NULL reads as the empty value of each type: an invalid date, an empty text, zero.
    EXPECT_FALSE(rs.isoDate(0).isValid());
    EXPECT_TRUE(rs.string(0).isEmpty());
    EXPECT_EQ(rs.real(0), 0);
    EXPECT_EQ(rs.real(1), 12.345);
    EXPECT_EQ(rs.integer(2), -7);
    EXPECT_EQ(rs.string(3), QStringLiteral("Żółć"));
    // This number is 2^53 + 1, which a double can't hold: read by way of one it would come back as
    // 9007199254740992.
    EXPECT_EQ(rs.integer(4), 9007199254740993LL);
}

TEST_F(DatabaseTest, AListIsReadWholeOrNotAtAll)
{
    for (const char* name : {"a", "b", "c"})
        addCounterparty(QString::fromLatin1(name));
    // Each call runs the query anew, so the same function serves before, during and after the
    // faults.
    const auto names = [this] {
        return TryReadRows(db().query("SELECT skrocona FROM kontrahent ORDER BY skrocona"),
                           [](const Recordset& rs) { return rs.text(QStringLiteral("skrocona")); });
    };
    EXPECT_EQ(names(), (std::vector<QString>{"a", "b", "c"}));
    {
        // The fault comes part-way: a row is read, then the statement fails.
        test::FailAfterRows failing(db(), 1);
        Recordset rs = db().query("SELECT skrocona FROM kontrahent ORDER BY skrocona");
        EXPECT_EQ(rs.text(QStringLiteral("skrocona")), QStringLiteral("a"));
        rs.moveNext();
        // A fault ends the rows just as the last row does. Only ok() tells the two apart, so code
        // that needs the whole list must ask it after the loop.
        EXPECT_TRUE(rs.isEof());
        EXPECT_FALSE(rs.ok());
        EXPECT_FALSE(db().lastError().isEmpty());
    }
    // With three rows in the table, each of these limits stops the reading too early. After two
    // good rows the answer is still nullopt and not {"a", "b"}.
    for (const int rows : {0, 1, 2}) {
        test::FailAfterRows failing(db(), rows);
        EXPECT_EQ(names(), std::nullopt) << rows;
    }
    // ReadRows gives a plain list, so a failed query looks like one without rows; TryReadRows is
    // for callers that must know the difference.
    EXPECT_EQ(ReadRows(db().query("SELECT nosuchcolumn FROM konta"), [](const Recordset& rs) { return rs.value(0); }),
              std::vector<QVariant>{});
    EXPECT_EQ(names()->size(), 3u);  // the connection works again
}

TEST_F(DatabaseTest, BadStatementsFailWithoutEffect)
{
    EXPECT_FALSE(db().execute("INSERT INTO nosuchtable VALUES (1)"));
    // SQLite itself takes a parameter without a value as NULL, so a call with too few values has
    // to be refused before the statement runs.
    EXPECT_FALSE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {}}));  // missing parameter
    Recordset rs = db().query("SELECT nosuchcolumn FROM konta");
    // A query that fails still hands back a recordset. It is already at its end, so a loop over it
    // makes no round.
    EXPECT_FALSE(rs.ok());
    EXPECT_TRUE(rs.isEof());
    EXPECT_FALSE(rs.value(0).isValid());
}

TEST(DataFileAccess, RefusesMissingForeignAndWrongPasswordFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::BuildTestDataFile(dir.path(), QStringLiteral("secret"));
    const QString path = dir.filePath(QStringLiteral("dane/fendro.fns"));
    // The bytes are taken before the first open, and compared at the end of the test.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    QString error;
    EXPECT_EQ(Database::open(path, QStringLiteral("qeh"), &error), nullptr);
    EXPECT_EQ(Database::open(path, QStringLiteral("SECRET"), &error), nullptr);
    EXPECT_NE(Database::open(path, QStringLiteral("secret"), &error), nullptr);
    EXPECT_EQ(Database::open(dir.filePath(QStringLiteral("dane/none.fns")), QStringLiteral("secret"), &error), nullptr);
    // SQLite by default creates a file that isn't there, so a refused open must also be seen to
    // leave none behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("dane/none.fns"))));

    // A file that is not a database, and a database that is not ours.
    const QString text = dir.filePath(QStringLiteral("text.fns"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("just some text, not a database at all\n");
    }
    // SQLite looks at a file's header only when it first needs to read, so a text file shows
    // itself only once something is read from it.
    EXPECT_EQ(Database::open(text, QStringLiteral("qeh"), &error), nullptr);
    const QString foreign = dir.filePath(QStringLiteral("foreign.fns"));
    // This one is a sound SQLite database, so the refusal has to come from what it contains and
    // not from its format.
    Database::create(foreign)->execute("CREATE TABLE other (x)");
    EXPECT_EQ(Database::open(foreign, QStringLiteral("qeh"), &error), nullptr);

    // A refused open writes nothing.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // One of the opens above succeeded, so this also shows that opening with the right password
    // changes no byte.
    EXPECT_EQ(f.readAll(), before);
}

TEST(DataFileAccess, ConnectionUsesThePasswordSetting)
{
    QTemporaryDir dir;
    test::BuildTestDataFile(dir.path(), QStringLiteral("other"));
    // Drops a connection left from before, so that the next connect has to use the folder and
    // password set here.
    CloseDatabase();
    SetProgramFolder(dir.path());
    SetDataFilePassword(QStringLiteral("qeh"));
    EXPECT_FALSE(ConnectDatabase());
    EXPECT_EQ(SharedDatabase(), nullptr);
    SetDataFilePassword(QStringLiteral("other"));
    EXPECT_TRUE(ConnectDatabase());
    CloseDatabase();
    // The setting outlives this test, so it must not stay on the password that fits only this
    // temporary file.
    SetDataFilePassword(QStringLiteral("qeh"));
}

TEST(DataFileAccess, VerifierIsSaltedAndChecked)
{
    const QString a = MakeAccessVerifier(QStringLiteral("qeh"));
    const QString b = MakeAccessVerifier(QStringLiteral("qeh"));
    // The same password gives a different verifier each time, so two verifiers can't be compared
    // as texts; a password has to go through CheckAccessVerifier.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(QStringLiteral("qeh")));
    EXPECT_TRUE(CheckAccessVerifier(a, QStringLiteral("qeh")));
    EXPECT_FALSE(CheckAccessVerifier(a, QStringLiteral("qeH")));
    EXPECT_FALSE(CheckAccessVerifier(QStringLiteral("garbage"), QStringLiteral("qeh")));
    // Nothing stored and nothing typed must not count as a match.
    EXPECT_FALSE(CheckAccessVerifier(QString(), QString()));
}

TEST(DataFileAccess, RefusesEmptyFoldersUnreadableAndReadOnlyFilesWithoutWriting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::BuildTestDataFile(dir.path());
    const QString good = dir.filePath(QStringLiteral("dane/fendro.fns"));

    const QString empty = dir.filePath(QStringLiteral("empty.fns"));
    // Opening for writing creates the file with no bytes in it. SQLite takes such a file for a
    // new, empty database, so the refusal needs a check of its own.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString folder = dir.filePath(QStringLiteral("folder.fns"));
    QDir().mkpath(folder);
    const QString unreadable = dir.filePath(QStringLiteral("unreadable.fns"));
    QFile::copy(good, unreadable);
    // The rights are taken away only after the copy is made.
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const QString readOnly = dir.filePath(QStringLiteral("readonly.fns"));
    QFile::copy(good, readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

    for (const QString& path : {empty, folder, unreadable, readOnly}) {
        SCOPED_TRACE(path.toStdString());
        if (path == unreadable && QFile(path).open(QIODevice::ReadOnly))
            continue;  // the superuser reads every file
        if (path == readOnly && QFile(path).open(QIODevice::ReadWrite))
            continue;  // and writes it
        const qint64 size = QFileInfo(path).size();
        // A fresh text for each file, so a message left from the one before can't pass for this
        // one's.
        QString error;
        EXPECT_EQ(Database::open(path, QStringLiteral("qeh"), &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(QFileInfo(path).size(), size);
        // SQLite keeps its rollback journal under this name beside the database while it writes,
        // so one left here would mean that a write had begun.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    }
}
