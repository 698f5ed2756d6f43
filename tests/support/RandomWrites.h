#pragma once
// Random writes of every kind the program and its users make to the done and
// planned entries and transfers, with a fixed seed: new rows, edits as the
// editors save them, realisations, deletes of one row and of many, a row
// replaced by its id, an account deleted with its entries kept, writes rolled
// back. Tests of the totals the file keeps for speed compare them with sums
// over the entries after such writes.

#include "tests/support/TestDataFile.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace brivna::test {

class RandomWrites {
public:
    explicit RandomWrites(DataFileTest& test) : test_(test) {}

    std::vector<qint64> accounts;  // ids entries may use, some of them gone or never made

    // The days the writes date their rows: the first day and the 2000 after it.
    static QDate FirstDay() { return QDate(2020, 1, 1); }
    static QDate LastDay() { return FirstDay().addDays(2000); }

    // One operation picked by weight from the table below.
    void runOne()
    {
        int total = 0;
        for (const Operation& op : operations_)
            total += op.weight;
        int pick = uniform(1, total);
        for (const Operation& op : operations_) {
            pick -= op.weight;
            if (pick <= 0) {
                SCOPED_TRACE(op.name);
                op.run();
                return;
            }
        }
    }

private:
    struct Operation {
        const char* name;
        int weight;
        std::function<void()> run;
    };

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    qint64 account() { return accounts[std::size_t(uniform(0, int(accounts.size()) - 1))]; }
    // Amounts from a cent to millions, rounded to the cent as stored.
    double amount()
    {
        const int digits = uniform(1, 9);
        return double(std::uniform_int_distribution<qint64>(1, qint64(std::pow(10, digits)))(random_)) / 100;
    }
    QDate date() { return FirstDay().addDays(uniform(0, int(FirstDay().daysTo(LastDay())))); }
    // A category code, the empty one of an entry without a category included.
    QString category()
    {
        return QString::fromUtf8(categories_[std::size_t(uniform(0, int(std::size(categories_)) - 1))]);
    }
    // The id of a random row of a table, 0 when it is empty.
    qint64 anyRow(const char* table)
    {
        const qint64 rows =
            db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
        if (rows == 0)
            return 0;
        return db_
            .scalar({QStringLiteral("SELECT id FROM %1 ORDER BY id LIMIT 1 OFFSET ?").arg(QLatin1String(table)),
                     {uniform(0, int(rows) - 1)}})
            .toLongLong();
    }
    // A counterparty id: none (0), one of a few, or one that never was.
    qint64 counterparty() { return counterparties_[std::size_t(uniform(0, int(std::size(counterparties_)) - 1))]; }
    void addEntry(const char* table)
    {
        const int kind = uniform(1, 2);
        test_.addEntry(table, date(), kind, amount(), account(), category(), counterparty());
    }
    void addTransfer(const char* table, bool toItself = false)
    {
        const qint64 from = account();
        test_.addTransfer(table, date(), amount(), from, toItself ? from : account());
    }
    void run(const SqlCondition& statement) { ASSERT_TRUE(db_.execute(statement)) << db_.lastError().toStdString(); }
    // Realising a planned item: its planned row goes and a done one comes, together.
    void realise(const char* planned, const char* done, const QString& columns)
    {
        const qint64 id = anyRow(planned);
        if (id == 0)
            return;
        Transaction transaction(db_);
        run({QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 WHERE id=?")
                 .arg(QLatin1String(done), QLatin1String(planned), columns),
             {id}});
        run({QStringLiteral("DELETE FROM %1 WHERE id=?").arg(QLatin1String(planned)), {id}});
        ASSERT_TRUE(transaction.commit());
    }

    DataFileTest& test_;
    Database& db_ = *SharedDatabase();
    std::mt19937 random_{20240611};
    static constexpr const char* categories_[] = {"a", "ab", "aba", "b", "", "\u017c"};
    static constexpr qint64 counterparties_[] = {0, 0, 1, 2, 3, 4000};
    const QString entryColumns = QStringLiteral("data, rodzaj, przychod, wydatek, opis, kategoria, konto, kontrahent");
    const QString transferColumns = QStringLiteral("data, kwota, opis, zkonta, nakonto");
    const std::vector<Operation> operations_{
        {"new income or expense", 12, [this] { addEntry("transakcje"); }},
        {"new transfer", 6, [this] { addTransfer("wewnetrzne"); }},
        {"transfer from an account to itself", 1, [this] { addTransfer("wewnetrzne", true); }},
        {"new planned items", 3,
         [this] {
        addEntry("zaplanowane");
        addTransfer("zaplanowanewewnetrzne");
         }},
        {"realise a planned entry", 2, [this] { realise("zaplanowane", "transakcje", entryColumns); }},
        {"realise a planned transfer", 1, [this] { realise("zaplanowanewewnetrzne", "wewnetrzne", transferColumns); }},
        {"edit an entry as the editor saves it", 4,
         [this] {
        const int kind = uniform(1, 2);
        const double value = amount();
        run(
            {"UPDATE transakcje SET data=?, rodzaj=?, przychod=?, wydatek=?, opis=?, kategoria=?, konto=?, "
             "kontrahent=? WHERE id=?",
             {date(), kind, kind == 1 ? value : 0.0, kind == 2 ? value : 0.0, QStringLiteral("edited"), category(),
              account(), counterparty(), anyRow("transakcje")}});
         }},
        {"change only the counterparty", 1,
         [this] {
        run({"UPDATE transakcje SET kontrahent=? WHERE id=?", {counterparty(), anyRow("transakcje")}});
         }},
        {"move an entry to another account", 2,
         [this] {
        run({"UPDATE transakcje SET konto=? WHERE id=?", {account(), anyRow("transakcje")}});
         }},
        {"change only the date and description", 2,
         [this] {
        run({"UPDATE transakcje SET data=?, opis='later' WHERE id=?", {date(), anyRow("transakcje")}});
         }},
        {"change only the description", 1,
         [this] {
        run({"UPDATE transakcje SET opis='renamed' WHERE id=?", {anyRow("transakcje")}});
         }},
        {"move a category's entries to another code", 1,
         [this] {
        run({"UPDATE transakcje SET kategoria=? WHERE kategoria=?", {category(), category()}});
         }},
        {"edit a transfer", 3,
         [this] {
        run({"UPDATE wewnetrzne SET kwota=?, zkonta=?, nakonto=?, data=? WHERE id=?",
             {amount(), account(), account(), date(), anyRow("wewnetrzne")}});
         }},
        {"delete an entry", 3,
         [this] {
        run({"DELETE FROM transakcje WHERE id=?", {anyRow("transakcje")}});
         }},
        {"delete a transfer", 2,
         [this] {
        run({"DELETE FROM wewnetrzne WHERE id=?", {anyRow("wewnetrzne")}});
         }},
        {"delete many entries at once", 1,
         [this] {
        run({"DELETE FROM transakcje WHERE konto=? AND data<?", {account(), date()}});
         }},
        {"replace an entry by its id", 1,
         [this] {
        const qint64 id = anyRow("transakcje");
        if (id != 0)
            run(
                {"INSERT OR REPLACE INTO transakcje (id, data, rodzaj, przychod, wydatek, konto) "
                 "VALUES (?, ?, 1, ?, 0, ?)",
                 {id, date(), amount(), account()}});
         }},
        {"delete an account, keeping its entries", 1,
         [this] {
        run({"DELETE FROM konta WHERE id=?", {account()}});
         }},
        {"writes that are rolled back", 1,
         [this] {
        Transaction transaction(db_);
        addEntry("transakcje");
        addTransfer("wewnetrzne");
        run({"DELETE FROM transakcje WHERE id=?", {anyRow("transakcje")}});
         }},
        };
};

}  // namespace brivna::test
