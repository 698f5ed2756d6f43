#pragma once
// The households the suites of repair tests damage, made once for a suite in
// a temporary folder of their own. Header only: the generator is linked by
// the suites that make one.

#include "core/data/Database.h"
#include "data/DataGenerator.h"
#include "tests/support/DamagedFile.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace brivna::test {

// The household most suites of repair tests damage: 2 000 entries and 300
// transfers up to the end of June 2024.
inline GeneratorOptions TwoThousandEntries()
{
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 30);
    options.entries = 2000;
    options.transfers = 300;
    return options;
}

// A small household for the suites that run whole tools on it: a year up to
// the end of June 2024 with a few rows of every kind and their kept totals.
inline GeneratorOptions AYearOfAFewRows()
{
    GeneratorOptions options;
    options.lastDay = QDate(2024, 6, 30);
    options.years = 1;
    options.counterparties = 8;
    options.entries = 60;
    options.transfers = 12;
    options.plannedEntries = 3;
    options.plannedTransfers = 2;
    return options;
}

// A household generated for a suite of repair tests, under the data-file
// password "qeh" while it lives.
class OriginalHousehold {
public:
    explicit OriginalHousehold(const GeneratorOptions& options) :
        previousPassword_(DataFilePassword()), path_(dir_.filePath(QStringLiteral("original.fns")))
    {
        SetDataFilePassword(QStringLiteral("qeh"));
        error_ = dir_.isValid() ? GenerateDataFile(path_, options) : dir_.errorString();
    }
    ~OriginalHousehold() { SetDataFilePassword(previousPassword_); }
    OriginalHousehold(const OriginalHousehold&) = delete;
    OriginalHousehold& operator=(const OriginalHousehold&) = delete;

    const QString& path() const { return path_; }
    // Why the household could not be made; empty when it was.
    const QString& error() const { return error_; }

private:
    QTemporaryDir dir_;
    QString previousPassword_;
    QString path_;

protected:
    QString error_;
};

// A household for the suites that damage single pages: generated, changed
// by `prepare` (rows the generator makes none of, values a test looks for),
// then given pages of 1 KiB, so that every table's tree has interior pages
// and many leaves. Its rows as they then stand are the original a repair is
// held against.
class SmallPageHousehold : public OriginalHousehold {
public:
    explicit SmallPageHousehold(const GeneratorOptions& options, const std::function<void(Database&)>& prepare = {}) :
        OriginalHousehold(options)
    {
        if (!error_.isEmpty())
            return;
        std::unique_ptr<Database> db = Database::openExisting(path());
        if (!db) {
            error_ = QStringLiteral("the generated household does not open");
            return;
        }
        if (prepare)
            prepare(*db);
        if (!db->executeScript("PRAGMA page_size=1024; VACUUM;")) {
            error_ = QStringLiteral("the household's pages could not be made small");
            return;
        }
        rows_ = HouseholdRows(*db);
    }

    const std::map<QString, RowsByRowid>& rows() const { return rows_; }

private:
    std::map<QString, RowsByRowid> rows_;
};

}  // namespace brivna::test
