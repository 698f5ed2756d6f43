/*
 * Prepares the data that tests run on: it builds a file from the source tree's data folder, points
 * the program's process-wide folder, password and connection at it, and adds rows through that
 * connection. The fixture connects last, since the folder, the password and the file must be in
 * place first. The add functions therefore work only between its set-up and tear-down. The scope
 * classes instead remember the shared setting they replace and put it back when destroyed, so
 * nested ones unwind in reverse order.
 */
#include "tests/support/TestDataFile.h"

#include "core/state/SharedState.h"
#include "data/DataFileBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace brivna::test {

void BuildTestDataFile(const QString& programFolder, const QString& password)
{
    const QString target = QDir(programFolder).filePath(QStringLiteral("dane/fendro.fns"));
    const QString error = BuildDataFile(QStringLiteral(BRIVNA_SOURCE_DIR "/data"), target, password);
    // A failed assertion leaves only this function; the caller carries on.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

ProgramFolderWithCopy::ProgramFolderWithCopy(const QString& dataFile, const QString& in) :
    dir_(QDir(in).filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX"))), previous_(ProgramFolder())
{
    // Leaves valid_ false and the program's folder unchanged.
    if (!dir_.isValid())
        return;
    SetProgramFolder(dir_.path());
    // QFile::copy makes no folders and overwrites no file, so dane has to exist first.
    valid_ = QDir(dir_.path()).mkpath(QStringLiteral("dane")) && QFile::copy(dataFile, DataFilePath());
}

ProgramFolderWithCopy::~ProgramFolderWithCopy() { SetProgramFolder(previous_); }

void DataFileTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    CloseDatabase();
    SetProgramFolder(dir_.path());
    // Has to equal the default password of BuildTestDataFile, which is called below without one.
    SetDataFilePassword(QStringLiteral("qeh"));
    BuildTestDataFile(dir_.path());
    ASSERT_TRUE(ConnectDatabase());
}

// Runs before dir_ is destroyed and its folder removed, so the file is no longer open by then.
void DataFileTest::TearDown() { CloseDatabase(); }

qint64 DataFileTest::addAccount(const QString& name, int kind, double opening, double debt, double limit,
                                const QDate& created)
{
    // "limit" is an SQL keyword, hence the quotes around the column name.
    EXPECT_TRUE(
        db().execute({"INSERT INTO konta (nazwa, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {name, kind, opening, debt, limit, created}}));
    return db().lastInsertId();
}

qint64 DataFileTest::addCategory(int kind, const QString& code, const QString& name)
{
    // A code's parent is the code less its last character: "ab" goes under "a", while the
    // one-letter "a" gets "-".
    const QString parent = code.size() == 1 ? QStringLiteral("-") : code.left(code.size() - 1);
    EXPECT_TRUE(db().execute({"INSERT INTO kategorie (identyfikator, kategoria, nazwa, rodzaj) VALUES (?, ?, ?, ?)",
                              {code, parent, name, kind}}));
    return db().lastInsertId();
}

qint64 DataFileTest::addCounterparty(const QString& shortName)
{
    EXPECT_TRUE(db().execute({"INSERT INTO kontrahent (skrocona) VALUES (?)", {shortName}}));
    return db().lastInsertId();
}

qint64 DataFileTest::addEntry(const char* table, const QDate& date, int kind, double amount, qint64 account,
                              const QString& category, qint64 counterparty, const QString& description)
{
    // A table name cannot be a bound parameter, so it is put into the text; the values are bound.
    const QString sql = QStringLiteral(
                            "INSERT INTO %1 (data, rodzaj, przychod, wydatek, opis, kategoria, konto, kontrahent) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(QLatin1String(table));
    // The kind picks the amount's column: 45.5 of kind 2 stores przychod 0 and wydatek 45.5. Any
    // other kind than 1 or 2 stores zero in both.
    EXPECT_TRUE(db().execute({sql,
                              {date, kind, kind == 1 ? amount : 0.0, kind == 2 ? amount : 0.0, description, category,
                               account, counterparty}}));
    return db().lastInsertId();
}

qint64 DataFileTest::addTransfer(const char* table, const QDate& date, double amount, qint64 from, qint64 to,
                                 const QString& description)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (data, kwota, opis, zkonta, nakonto) VALUES (?, ?, ?, ?, ?)")
                            .arg(QLatin1String(table));
    EXPECT_TRUE(db().execute({sql, {date, amount, description, from, to}}));
    return db().lastInsertId();
}

void PinToday(const QDate& day)
{
    SetToday(day);
    // The range becomes a single day.
    HandOver.Period.WorkingDate = HandOver.Period.DateRangeFrom = HandOver.Period.DateRangeTo = day;
}

// A default-constructed QLocale is the current default, so both old values are taken before the
// body changes them.
ScopedLocale::ScopedLocale(const QLocale& locale) : previous_(QLocale()), previousSeparator_(Env.DecimalSeparator)
{
    QLocale::setDefault(locale);
    Env.DecimalSeparator = locale.decimalPoint().at(0);
}

ScopedLocale::~ScopedLocale()
{
    QLocale::setDefault(previous_);
    Env.DecimalSeparator = previousSeparator_;
}

}  // namespace brivna::test
