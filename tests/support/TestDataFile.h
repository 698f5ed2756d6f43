#pragma once
// A fresh data file, built from data/ into a temporary program folder, opened
// as the program's one connection for the life of the fixture.

#include "core/data/Database.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivna::test {

// The work factor of the password verifiers the tests make (TestMain.cpp sets it).
inline constexpr int TestPasswordWorkFactor = 1000;

// Builds a data file at <folder>/dane/fendro.fns; fails the test on error.
void BuildTestDataFile(const QString& programFolder, const QString& password = QStringLiteral("qeh"));

// A temporary program folder (in the folder `in`, or the temporary files'
// folder) holding a copy of `dataFile` as its dane/fendro.fns, the
// program's folder while it lives; the folder in use before is the
// program's again when it ends.
class ProgramFolderWithCopy {
public:
    explicit ProgramFolderWithCopy(const QString& dataFile, const QString& in = QDir::tempPath());
    ~ProgramFolderWithCopy();
    ProgramFolderWithCopy(const ProgramFolderWithCopy&) = delete;
    ProgramFolderWithCopy& operator=(const ProgramFolderWithCopy&) = delete;

    // The folder made and the copy in it.
    bool isValid() const { return valid_; }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool valid_ = false;
};

// Fixture: a temporary program folder with a fresh data file, connected.
class DataFileTest : public ::testing::Test {
public:
    // Rows added to the file, each with its new id (shared writers use them too).
    qint64 addAccount(const QString& name, int kind, double opening = 0, double debt = 0, double limit = 0,
                      const QDate& created = QDate(2000, 1, 1));
    qint64 addCategory(int kind, const QString& code, const QString& name);
    qint64 addCounterparty(const QString& shortName);
    qint64 addEntry(const char* table, const QDate& date, int kind, double amount, qint64 account,
                    const QString& category = QStringLiteral("a"), qint64 counterparty = 0,
                    const QString& description = QString());
    qint64 addTransfer(const char* table, const QDate& date, double amount, qint64 from, qint64 to,
                       const QString& description = QString());

protected:
    void SetUp() override;
    void TearDown() override;
    Database& db() { return *SharedDatabase(); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Pins the date Today() answers for the rest of the test (the test main
// unpins it) and puts the working date and the date range on it, as the
// program does at start.
void PinToday(const QDate& day);

// Sets the system locale and the program's decimal separator for a scope.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    ~ScopedLocale();

private:
    QLocale previous_;
    QChar previousSeparator_;
};

}  // namespace brivna::test
