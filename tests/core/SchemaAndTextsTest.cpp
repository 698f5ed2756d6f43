/*
 * Runs the schema upgrade and the text lookup against the data file that DataFileTest provides.
 * The schema tests call UpgradeSchemaAndLoadFormats and compare the table wersjabazy with the date
 * patterns loaded into Env. Env is shared between tests, so SchemaTest empties the patterns first,
 * and the edition language has to be set before the call that depends on it. The text tests read
 * the table jezyki through GetText and LookupText, and the last one searches the program's sources
 * for keys that lack a complete row.
 */
#include "core/data/SchemaUpgrade.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::DataFileTest;

class SchemaTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // A pattern left over from an earlier test would hide an upgrade that loads nothing.
        for (QString* p : patterns())
            p->clear();
    }
    // Pointers let one list serve for clearing, reading and checking. The order matters: the
    // English upgrade test compares the loaded values with its expected list by position.
    static std::vector<QString*> patterns()
    {
        return {&Env.pubFormatDaty_ddpmmm,       &Env.pubFormatDaty_ddpmmmpyy, &Env.pubFormatDaty_ddlmmmlyyyy,
                &Env.pubFormatDaty_ddsmmmmsyyyy, &Env.pubFormatDaty_dd_mmm_yy, &Env.pubFormatDaty_ddpmmmmpyy,
                &Env.pubFormatDaty_ddpmmmmpyyyy};
    }
};

TEST_F(SchemaTest, ShippedFileHasFifteenTablesAndFirstVersionRow)
{
    // Beside them only what the program keeps itself: the per-account and monthly totals
    // (per account, category and counterparty) and the first-run wizard's mark.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                          "AND name NOT IN ('sumykont', 'sumymiesiecznekont', 'sumymiesiecznekategorii', "
                          "'sumymiesiecznekontrahentow', 'kreatorwtoku')")
                  .toInt(),
              15);
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM wersjabazy").toInt(), 1);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM jezyki").toInt(), 0);
}

TEST_F(SchemaTest, FirstVersionIsUpgradedForTheEnglishEdition)
{
    Env.EditionLanguage = 2;
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    // Ten columns are the two of the first version, the seven patterns and DrukowacZera.
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 10);
    // The column name describes the Polish order, but the value follows the edition that did the
    // upgrade: here the month comes first.
    EXPECT_EQ(db().scalar("SELECT pubFormatDaty_ddsmmmmsyyyy FROM wersjabazy").toString(),
              QStringLiteral("mmmm dd yyyy"));
    EXPECT_EQ(db().scalar("SELECT pubFormatDaty_ddpmmmmpyyyy FROM wersjabazy").toString(),
              QStringLiteral("mm-dd-yyyy"));
    EXPECT_EQ(db().scalar("SELECT DrukowacZera FROM wersjabazy").toInt(), 1);
    const QStringList expected{"dd-mmm",    "dd-mmm-yy",  "dd/mmm/yyyy", "mmmm dd yyyy",
                               "dd_mmm_yy", "mmmm-dd-yy", "mm-dd-yyyy"};
    QStringList loaded;
    for (QString* p : patterns())
        loaded << *p;
    EXPECT_EQ(loaded, expected);

    // A second start only reads.
    db().execute("UPDATE wersjabazy SET pubFormatDaty_ddpmmm='changed'");
    // The upgrade itself would not write 'changed', so finding it in Env proves that the stored
    // row was read and not overwritten.
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    EXPECT_EQ(Env.pubFormatDaty_ddpmmm, QStringLiteral("changed"));
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 10);
}

TEST_F(SchemaTest, PolishPatternsOfAnUpgradedFileAreKept)
{
    Env.EditionLanguage = 1;
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    Env.EditionLanguage = 2;
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    // The first upgrade stored the Polish patterns, and the later change of language does not
    // replace them; an English upgrade would have given "mmmm dd yyyy".
    EXPECT_EQ(Env.pubFormatDaty_ddsmmmmsyyyy, QStringLiteral("dd mmmm yyyy"));
    EXPECT_EQ(Env.pubFormatDaty_ddpmmmmpyyyy, QStringLiteral("dd-mmmm-yyyy"));
}

TEST_F(SchemaTest, HalfUpgradedFileIsCompleted)
{
    // An earlier upgrade stopped after three columns, one of them still empty.
    db().execute("ALTER TABLE wersjabazy ADD COLUMN pubFormatDaty_ddpmmm TEXT");
    db().execute("ALTER TABLE wersjabazy ADD COLUMN pubFormatDaty_ddpmmmpyy TEXT");
    db().execute("ALTER TABLE wersjabazy ADD COLUMN DrukowacZera INTEGER");
    db().execute("UPDATE wersjabazy SET pubFormatDaty_ddpmmm='dd-mmm'");
    Env.EditionLanguage = 2;
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    // Two original columns and the three added above leave five for the upgrade to add.
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 10);
    EXPECT_EQ(Env.pubFormatDaty_ddpmmmpyy, QStringLiteral("dd-mmm-yy"));
    EXPECT_EQ(Env.pubFormatDaty_ddpmmmmpyyyy, QStringLiteral("mm-dd-yyyy"));
    // The column was added without a default, so the 1 comes from this upgrade.
    EXPECT_EQ(db().scalar("SELECT DrukowacZera FROM wersjabazy").toInt(), 1);
}

TEST_F(SchemaTest, EmptyVersionTableLeavesPatternsEmpty)
{
    // With no row there is nothing to fill or load, and that still counts as success.
    db().execute("DELETE FROM wersjabazy");
    EXPECT_TRUE(UpgradeSchemaAndLoadFormats());
    for (QString* p : patterns())
        EXPECT_TRUE(p->isEmpty());
}

TEST_F(SchemaTest, UpgradeThatCannotStartLeavesTheFileAsItWas)
{
    db().executeScript("BEGIN IMMEDIATE");  // the file is busy: the upgrade's own transaction cannot start
    EXPECT_FALSE(UpgradeSchemaAndLoadFormats());
    // The test's own transaction is ended first, so the checks see the file as it stands outside
    // it.
    db().executeScript("ROLLBACK");
    EXPECT_EQ(db().columnNames(QStringLiteral("wersjabazy")).size(), 2);
    EXPECT_TRUE(Env.pubFormatDaty_ddpmmm.isEmpty());
}

class TextsTest : public DataFileTest {};

TEST_F(TextsTest, LookupByEdition)
{
    db().execute("INSERT INTO jezyki VALUES ('testKey1', 'Polski', 'English')");
    db().execute("INSERT INTO jezyki VALUES ('testKey2', 'Pusty', '')");
    db().execute("INSERT INTO jezyki VALUES ('testKey3', 'Null', NULL)");
    Env.EditionLanguage = 2;
    EXPECT_EQ(GetText(QStringLiteral("testKey1"), QStringLiteral("design")), QStringLiteral("English"));
    // A row with an empty or null text is still an answer and gives an empty string. The design
    // text is used only when the key has no row, as for noSuchKey below.
    EXPECT_EQ(GetText(QStringLiteral("testKey2"), QStringLiteral("design")), QString());
    EXPECT_EQ(GetText(QStringLiteral("testKey3"), QStringLiteral("design")), QString());
    EXPECT_EQ(GetText(QStringLiteral("noSuchKey"), QStringLiteral("design")), QStringLiteral("design"));
    EXPECT_FALSE(LookupText(QStringLiteral("noSuchKey")).has_value());
    Env.EditionLanguage = 1;
    // The same key now gives the Polish text with no reload in between, so the language is looked
    // at on each call.
    EXPECT_EQ(GetText(QStringLiteral("testKey1")), QStringLiteral("Polski"));
}

TEST_F(TextsTest, LookupsDoNotDisturbAnOpenWalk)
{
    for (int i = 0; i < 3; ++i)
        addCounterparty(QStringLiteral("c%1").arg(i));
    QStringList seen;
    // The recordset stays open while GetText runs a query of its own. If the two shared a
    // position, the walk would skip names or stop early.
    for (Recordset rs = db().query("SELECT skrocona FROM kontrahent ORDER BY id"); !rs.isEof(); rs.moveNext()) {
        GetText(QStringLiteral("Module14"));
        seen << rs.value(0).toString();
    }
    EXPECT_EQ(seen, (QStringList{"c0", "c1", "c2"}));
}

TEST_F(TextsTest, WithoutDataFileTheDesignTextStays)
{
    CloseDatabase();
    EXPECT_EQ(GetText(QStringLiteral("Module14"), QStringLiteral("Gotówka")), QStringLiteral("Gotówka"));
}

// Every key the code reads must have a row with both texts. Keys are read as
// whole literals ("frmMain12", "Module138", or any text handed straight to
// GetText), so scanning the sources of every folder of the program finds
// them all; the tests' own keys and a build folder inside the tree are left out.
TEST_F(TextsTest, EveryKeyTheCodeReadsHasARow)
{
    // Group 1 takes literals shaped like a key, group 2 any literal handed straight to a lookup.
    // In GetText("Module14") the match starts at the function name and consumes the literal, so
    // the key is counted once. Literals containing % are patterns for building a text and are
    // passed over by group 2.
    const QRegularExpression keyLiteral(
        QStringLiteral("\"((?:frm[A-Za-z]+|Module|drukowanie)[0-9]+|Ogolne[A-Za-z]+)\"|"
                       "\\b(?:GetText|LookupText)\\((?:QStringLiteral\\(|QString::fromLatin1\\()?\"([^\"%]+)\""));
    QSet<QString> missingKeys;
    QStringList missing;
    int keysRead = 0;
    const QDir tree(QStringLiteral(BRIVNA_SOURCE_DIR));
    for (const QString& folder : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == QLatin1String("tests") || tree.exists(folder + QStringLiteral("/CMakeCache.txt")))
            continue;
        // Only folders below the root are searched, not source files lying in the root itself.
        QDirIterator it(tree.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            const QString source = QString::fromUtf8(file.readAll());
            for (auto m = keyLiteral.globalMatch(source); m.hasNext();) {
                const QRegularExpressionMatch match = m.next();
                const QString key = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
                ++keysRead;
                // Exactly one row must come back: 0 means that the key or one of its texts is
                // missing, 2 that the key is there twice. An empty text passes, as it is not null.
                const int rows = db().scalar({"SELECT COUNT(*) FROM jezyki WHERE kontrolka=? AND polski IS NOT NULL "
                                              "AND angielski IS NOT NULL",
                                              {key}})
                                     .toInt();
                // A key used in many places is reported once, with the file where it was first
                // met.
                if (rows != 1 && !missingKeys.contains(key)) {
                    missingKeys.insert(key);
                    missing << key + QStringLiteral(" (") + folder + u'/' + it.fileName() + u')';
                }
            }
        }
    }
    // Without this check a wrong source folder would yield no keys, and so no missing ones, and
    // the test would pass.
    EXPECT_GT(keysRead, 0) << "no source read under " BRIVNA_SOURCE_DIR;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}
