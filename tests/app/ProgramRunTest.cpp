// The built program run as a black box from a copy of its folder: the
// reminder mode without a display, the reminder program, and a second copy
// handing over to the first.
#include "app/Startup.h"
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivna {
namespace {

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/dane")));
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRIVNA_BIN_DIR "/brivna"), executable()));
    }
    void TearDown() override
    {
        CloseDatabase();
        SetProgramFolder(QString());
    }

    QString root() const { return root_.path(); }
    QString runtime() const { return root_.filePath(QStringLiteral("run")); }
    QString executable() const { return program_ + QStringLiteral("/brivna"); }
    QString daneFile(const char* name) const { return program_ + QStringLiteral("/dane/") + QLatin1String(name); }

    // The program's environment: no display, a home and a runtime folder of its own.
    QProcessEnvironment environment() const { return test::ProgramEnvironment(root_.path(), runtime()); }

    // Builds the data file with a few rows through the program's own connection.
    void prepareDataFile()
    {
        SetProgramFolder(program_);
        test::BuildTestDataFile(program_);
        ASSERT_TRUE(ConnectDatabase());
        Database& db = *SharedDatabase();
        const QDate today = QDate::currentDate();
        ASSERT_TRUE(db.execute("DELETE FROM imieniny"));
        ASSERT_TRUE(db.execute(
            {"INSERT INTO imieniny (dzien, miesiac, imiona) VALUES (?, ?, 'Żaneta')", {today.day(), today.month()}}));
        ASSERT_TRUE(db.execute("INSERT INTO setup (imie) VALUES ('Jan')"));
        ASSERT_TRUE(db.execute("INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES ('Cash', 1, '2000-01-01')"));
        ASSERT_TRUE(db.execute("INSERT INTO konta (nazwa, rodzaj, datautworzenia) VALUES ('Bank', 2, '2000-01-01')"));
        ASSERT_TRUE(
            db.execute("INSERT INTO kategorie (identyfikator, kategoria, nazwa, rodzaj) VALUES ('a', '-', 'Rent', 2)"));
        ASSERT_TRUE(
            db.execute("INSERT INTO zaplanowane (data, rodzaj, wydatek, opis, kategoria, konto) "
                       "VALUES ('2001-02-03', 2, 450.5, 'March', 'a', 1)"));
        ASSERT_TRUE(
            db.execute({"INSERT INTO zaplanowane (data, rodzaj, przychod, kategoria, konto) VALUES (?, 1, 5, 'a', 1)",
                        {today.addDays(1)}}));
        ASSERT_TRUE(
            db.execute("INSERT INTO zaplanowanewewnetrzne (data, kwota, opis, zkonta, nakonto) "
                       "VALUES ('2001-02-04', 1000, 'Savings', 2, 1)"));
        CloseDatabase();
    }

    // A reminder program that writes its folder into "started", or with a
    // mark, adds the mark as a line of it.
    void writeReminderProgram(bool executable, const QByteArray& mark = QByteArray())
    {
        QFile script(daneFile("timer"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(mark.isEmpty() ? "#!/bin/sh\npwd > started\n" : "#!/bin/sh\necho " + mark + " >> started\n");
        script.close();
        if (executable)
            script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    int run(const QStringList& arguments, const QProcessEnvironment& env)
    {
        return test::RunProgram(executable(), arguments, env).status;
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    QByteArray startedMarks() const
    {
        QFile file(program_ + QStringLiteral("/started"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString program_;

private:
    QTemporaryDir root_;
};

TEST_F(ProgramRunTest, TheReminderModeWritesTheFileByteForByteAndStartsTheReminderProgram)
{
    prepareDataFile();
    writeReminderProgram(true);
    EXPECT_EQ(run({QStringLiteral("a")}, environment()), 0);

    QFile file(daneFile("cont.rmd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xAF"
                                         "aneta\r\n"
                                         "Jan\r\n"
                                         "03-Feb\xAEWydatek\xAE 450.50\xAE"
                                         "Cash\xAERent\xAE\xAEMarch\r\n"
                                         "04-Feb\xAETransfer\xAE"
                                         "1 000.00\xAE"
                                         "Bank\xAE"
                                         "Cash\xAE\xAESavings\r\n"));
    // Started from the program folder, without waiting for it.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(program_ + QStringLiteral("/started")); }));
    QFile started(program_ + QStringLiteral("/started"));
    ASSERT_TRUE(waitFor([&] { return started.size() > 0; }));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath(),
              QDir(program_).canonicalPath());
}

TEST_F(ProgramRunTest, AReminderProgramThatIsNotExecutableIsNotStartedAndNoDataFileMeansNothingWritten)
{
    writeReminderProgram(false);
    EXPECT_NE(run({QStringLiteral("a")}, environment()), 0);
    EXPECT_EQ(QDir(program_ + QStringLiteral("/dane")).entryList(QDir::Files), QStringList{QStringLiteral("timer")});

    prepareDataFile();
    writeReminderProgram(false, "first");
    EXPECT_EQ(run({QStringLiteral("a")}, environment()), 0);
    EXPECT_TRUE(QFile::exists(daneFile("cont.rmd")));
    // Made executable, the next run starts it. A start by the run before,
    // which had ended before this one began, would have left its mark first.
    writeReminderProgram(true, "second");
    EXPECT_EQ(run({QStringLiteral("a")}, environment()), 0);
    ASSERT_TRUE(waitFor([&] { return startedMarks().endsWith("\n"); }));
    EXPECT_EQ(startedMarks(), QByteArray("second\n"));
}

TEST_F(ProgramRunTest, TheReminderModeEndsWithAFailureStatusWhenTheFileCannotBeWritten)
{
    prepareDataFile();
    ASSERT_TRUE(QDir().mkpath(daneFile("cont.rmd") + QStringLiteral("/inside")));
    EXPECT_NE(run({QStringLiteral("a")}, environment()), 0);
    EXPECT_TRUE(QFileInfo(daneFile("cont.rmd") + QStringLiteral("/inside")).isDir());
}

// The first copy runs in this process with a stand-in main window; the
// second is the program itself.
TEST_F(ProgramRunTest, ASecondCopyBringsTheFirstToTheFrontAndEnds)
{
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime().toLocal8Bit());
    // The first copy's folder is another one: the copies share only the title.
    SetProgramFolder(root());
    test::BuildTestDataFile(root());
    RegisterForm(QStringLiteral("frmMain"), [] {
        auto* window = new QMainWindow;
        (new QLabel(window))->setObjectName(QStringLiteral("lblImieniny"));
        return window;
    });
    {
        StartupResult first = Main({});
        ASSERT_TRUE(first.runEventLoop);
        QWidget* window = LoadedForm(QStringLiteral("frmMain"));
        window->setWindowState(Qt::WindowMinimized);

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The first copy answers the second while it runs.
        EXPECT_EQ(test::RunProgram(executable(), {}, env).status, 0);
        EXPECT_FALSE(window->isMinimized());
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

}  // namespace
}  // namespace brivna
