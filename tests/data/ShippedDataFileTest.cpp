/*
 * Checks the shipped name days and wizard category sets, and the builder that turns the source
 * folder into a data file. The fixture tests walk query results row by row through db() and
 * compare them with fixed rules. The builder tests work in temporary directories: they call
 * BuildDataFile, take an empty return as success and other text as the error, then inspect the
 * mode, the bytes or the absence of the result on disk.
 */
#include "core/data/Database.h"
#include "data/DataFileBuilder.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brivna;
using brivna::test::DataFileTest;

namespace {

const QString sourceDir = QStringLiteral(BRIVNA_SOURCE_DIR "/data");

// The mask drops the file type bits and keeps the permission, set-id and sticky bits. A failed
// stat gives -1, which equals no real mode, so a missing path fails the comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ShippedDataFileTest : public DataFileTest {};

TEST_F(ShippedDataFileTest, NameDaysCoverEveryDayOfALeapYearOnce)
{
    QSet<QDate> days;
    int rows = 0;
    for (Recordset rs = db().query("SELECT miesiac, dzien, imiona FROM imieniny"); !rs.isEof(); rs.moveNext()) {
        ++rows;
        // 2000 is a leap year, so 29 February is a valid date here, while a row such as 30
        // February still gives an invalid one.
        const QDate day(2000, int(rs.id(QStringLiteral("miesiac"))), int(rs.id(QStringLiteral("dzien"))));
        EXPECT_TRUE(day.isValid()) << rs.text(QStringLiteral("miesiac")).toStdString() << "/"
                                   << rs.text(QStringLiteral("dzien")).toStdString();
        EXPECT_FALSE(rs.text(QStringLiteral("imiona")).trimmed().isEmpty()) << day.toString(Qt::ISODate).toStdString();
        days.insert(day);
    }
    // Both numbers are needed: the set swallows duplicates. If one day stood twice and another
    // were absent, rows would still be 366 but the set would hold 365.
    EXPECT_EQ(rows, 366);
    EXPECT_EQ(days.size(), 366);
}

TEST_F(ShippedDataFileTest, NameDaysAreFoundByDayAndMonth)
{
    // Day stands before month, in the order of the query's placeholders. The pairs 2 January and 1
    // February would get each other's names if the two columns were swapped.
    const struct {
        int day, month;
        const char* name;  // one of the names of that day
    } cases[] = {
        {1, 1, "Mieczysława"}, {2, 1, "Izydora"},     {1, 2, "Brygidy"},   {29, 2, "Romana"},
        {24, 12, "Adama"},     {31, 12, "Sylwestra"}, {15, 10, "Jadwigi"}, {4, 12, "Barbary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.day).arg(c.month).toStdString());
        const QString names =
            db().scalar({"SELECT imiona FROM imieniny WHERE dzien=? AND miesiac=?", {c.day, c.month}}).toString();
        // The list is split and compared by whole names, so a longer name that merely contains the
        // wanted one does not pass.
        EXPECT_TRUE(names.split(QStringLiteral(", ")).contains(QString::fromUtf8(c.name))) << names.toStdString();
    }
    // A day without a row must come back as an invalid value, not as an empty text.
    EXPECT_FALSE(db().scalar({"SELECT imiona FROM imieniny WHERE dzien=? AND miesiac=?", {30, 2}}).isValid());
}

TEST(DataFileBuilder, DataFolderAndFileArePrivate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each folder exists already, as the build makes it, with the usual mode.
    // A copy built outside the data folder leaves its folder as it was.
    const struct {
        const char* folder;
        int folderMode;
    } cases[] = {{"dane", 0700}, {"copies", 0755}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = dir.filePath(QLatin1String(c.folder));
        // The mode mkpath gives depends on the process umask, so chmod sets the starting mode to
        // 0755 explicitly.
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QString file = folder + QStringLiteral("/fendro.fns");
        ASSERT_EQ(BuildDataFile(sourceDir, file, QStringLiteral("qeh")), QString());
        EXPECT_EQ(modeOf(folder), c.folderMode);
        EXPECT_EQ(modeOf(file), 0600);
    }
}

TEST(DataFileBuilder, NeverReplacesAFileAndLeavesNothingWhenItFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The dane folder does not exist yet, so this build also has to create it.
    const QString target = dir.filePath(QStringLiteral("dane/fendro.fns"));
    ASSERT_EQ(BuildDataFile(sourceDir, target, QStringLiteral("qeh")), QString());
    const QByteArray built = contentsOf(target);
    // The second build differs in its last argument. It must return an error, and the bytes read
    // before and after must be equal.
    EXPECT_FALSE(BuildDataFile(sourceDir, target, QStringLiteral("other")).isEmpty());
    EXPECT_EQ(contentsOf(target), built);

    // A shipped row with a field missing stops the build: no file, whole or half.
    QTemporaryDir broken;
    ASSERT_TRUE(broken.isValid());
    // The whole source is copied first, so the row appended below is the only difference from a
    // source that builds.
    for (const char* file : {"schema.sql", "imieniny.tsv", "kreatorkategorie.tsv"})
        ASSERT_TRUE(QFile::copy(sourceDir + u'/' + QLatin1String(file), broken.filePath(QLatin1String(file))));
    // QFile::copy does not create folders, so texts must exist before its files are copied.
    QDir(broken.path()).mkpath(QStringLiteral("texts"));
    for (const QString& name : QDir(sourceDir + QStringLiteral("/texts")).entryList({"*.tsv"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(sourceDir + QStringLiteral("/texts/") + name,
                                broken.filePath(QStringLiteral("texts/") + name)));
    {
        // The row has two fields where a name day needs month, day and names. The file object's
        // life ends with this block, which flushes the row to disk before the build reads it.
        QFile nameDays(broken.filePath(QStringLiteral("imieniny.tsv")));
        ASSERT_TRUE(nameDays.open(QIODevice::Append));
        nameDays.write("12\tNikogo\n");
    }
    const QString failed = dir.filePath(QStringLiteral("failed/dane/fendro.fns"));
    const QString error = BuildDataFile(broken.path(), failed, QStringLiteral("qeh"));
    EXPECT_TRUE(error.contains(QStringLiteral("imieniny.tsv"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(failed));
    // Hidden files are listed too, so a leftover temporary file beside the target is caught. A
    // folder that was never created also gives an empty list.
    EXPECT_TRUE(QDir(QFileInfo(failed).absolutePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The wizard's category sets: five ready sets and the empty sixth, each a tree
// of codes one letter a level from "a" under every parent, at most four deep,
// named in both languages.
TEST_F(ShippedDataFileTest, WizardCategorySetsAreWellFormedTrees)
{
    for (int set = 1; set <= 6; ++set) {
        SCOPED_TRACE(set);
        QMap<QString, int> children;  // parent code -> children seen so far
        QSet<QString> codes;
        int rows = 0;
        // Sorting by code puts a parent before its children and siblings in letter order, as in a,
        // aa, ab, b. Both checks on codes and children below depend on this.
        for (Recordset rs = db().query({"SELECT identyfikator, kategoria, polski, angielski FROM kreatorkategorie "
                                        "WHERE typ=? ORDER BY identyfikator",
                                        {set}});
             !rs.isEof(); rs.moveNext()) {
            ++rows;
            const QString code = rs.text(QStringLiteral("identyfikator"));
            const QString parent = rs.text(QStringLiteral("kategoria"));
            SCOPED_TRACE(code.toStdString());
            EXPECT_FALSE(rs.text(QStringLiteral("polski")).isEmpty());
            EXPECT_FALSE(rs.text(QStringLiteral("angielski")).isEmpty());
            EXPECT_LE(code.size(), 4);
            // The parent is the code without its last letter: "ab" belongs under "a", and the
            // one-letter "a" under "-".
            EXPECT_EQ(parent, code.size() == 1 ? QStringLiteral("-") : code.left(code.size() - 1));
            EXPECT_TRUE(parent == QLatin1String("-") || codes.contains(parent));
            // Children are lettered a, b, c ... in order.
            EXPECT_EQ(code.back(), QChar(u'a' + children[parent]++));
            codes.insert(code);
        }
        if (set == 6)
            EXPECT_EQ(rows, 0);
        else
            EXPECT_GT(rows, 0);
    }
}
