#pragma once
// A small household for the list filters: three accounts and one that was
// deleted, income and expense trees that share a code, counterparties (one
// deleted), done and planned entries and transfers around Wednesday
// 17 May 2023, with ties on dates, an entry without a category, amounts of
// zero and entries with both amounts; and the filter each opener of a list
// hands over, with the rows the lists showed when the openers still handed
// each other statement text.

#include "core/data/ListQueries.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

#include <tuple>
#include <vector>

namespace brivna::test {

// The ids of a list's rows, in their order.
template <typename Row>
std::vector<qint64> RowIds(const std::vector<Row>& rows)
{
    std::vector<qint64> ids;
    for (const Row& row : rows)
        ids.push_back(row.id);
    return ids;
}

class ListFixture : public DataFileTest {
protected:
    static QDate day(int month, int dayOfMonth, int year = 2023) { return QDate(year, month, dayOfMonth); }

    void SetUp() override
    {
        DataFileTest::SetUp();
        PinToday(day(5, 17));
        cash = addAccount(QStringLiteral("Gotówka"), 1);
        bank = addAccount(QStringLiteral("Bank Ślązak"), 2);
        card = addAccount(QStringLiteral("Karta"), 2);
        const qint64 gone = addAccount(QStringLiteral("Stare"), 3);
        addCategory(1, QStringLiteral("a"), QStringLiteral("Pensja"));
        addCategory(1, QStringLiteral("b"), QStringLiteral("Premia"));
        addCategory(2, QStringLiteral("a"), QStringLiteral("Żywność"));
        addCategory(2, QStringLiteral("ab"), QStringLiteral("Chleb"));
        addCategory(2, QStringLiteral("ac"), QStringLiteral("Mleko"));
        addCategory(2, QStringLiteral("b"), QStringLiteral("Dom"));
        addCategory(2, QStringLiteral("ba"), QStringLiteral("Czynsz"));
        shop = addCounterparty(QStringLiteral("Żabka"));
        station = addCounterparty(QStringLiteral("Orlen"));
        const qint64 lost = addCounterparty(QStringLiteral("Znikający"));

        const char* done = "transakcje";
        e[1] = addEntry(done, day(5, 17), 1, 1234.5, bank, QStringLiteral("a"), station, QStringLiteral("Wypłata maj"));
        e[2] = addEntry(done, day(5, 17), 2, 12.3, cash, QStringLiteral("ab"), shop, QStringLiteral("chleb razowy"));
        e[3] = addEntry(done, day(5, 16), 2, 45, card, QStringLiteral("ac"), 0, QStringLiteral("mleko"));
        e[4] = addEntry(done, day(5, 1), 2, 1500, bank, QStringLiteral("ba"), lost, QStringLiteral("czynsz"));
        e[5] = addEntry(done, day(4, 30), 2, 20, cash, QStringLiteral("a"), shop, QStringLiteral("zakupy ŻABKA"));
        e[6] = addEntry(done, day(5, 15), 1, 300, cash, QStringLiteral("b"), 0, QStringLiteral("premia"));
        e[7] = addEntry(done, day(5, 21), 2, 7.77, bank, QStringLiteral("z"), 0, QStringLiteral("bez kategorii"));
        e[8] = addEntry(done, day(5, 10), 2, 99.99, gone, QStringLiteral("a"), 0, QStringLiteral("stare konto"));
        e[9] = addEntry(done, day(5, 18), 1, 0, cash, QStringLiteral("a"), 0, QStringLiteral("zero"));
        e[10] = addEntry(done, day(5, 12), 2, 10, card, QStringLiteral("b"), 0, QStringLiteral("obie kwoty"));
        EXPECT_TRUE(db().execute({"UPDATE transakcje SET przychod=5 WHERE id=?", {e[10]}}));
        e[11] = addEntry(done, day(12, 31, 2022), 2, 100, bank, QStringLiteral("ab"), station,
                         QStringLiteral("50% rabatu_"));
        e[12] = addEntry(done, day(6, 1), 2, 60, card, QStringLiteral("ba"), 0, QStringLiteral("czerwiec"));

        const char* planned = "zaplanowane";
        p[1] =
            addEntry(planned, day(5, 10), 1, 800, bank, QStringLiteral("a"), station, QStringLiteral("zaległa pensja"));
        p[2] = addEntry(planned, day(5, 17), 2, 50, cash, QStringLiteral("ab"), shop, QStringLiteral("dziś"));
        p[3] = addEntry(planned, day(5, 17), 2, 70, card, QStringLiteral("b"));
        p[4] = addEntry(planned, day(6, 10), 2, 200, bank, QStringLiteral("ba"), 0, QStringLiteral("czynsz czerwiec"));
        p[5] = addEntry(planned, day(12, 31, 2000), 2, 5, cash, QStringLiteral("a"));
        p[6] = addEntry(planned, day(5, 20), 1, 0, cash, QStringLiteral("b"));
        p[7] = addEntry(planned, day(5, 11), 2, 30, gone, QStringLiteral("a"));
        p[8] = addEntry(planned, day(5, 5), 2, 25, card, QStringLiteral("ac"), 0, QStringLiteral("zaległe mleko"));

        t[1] = addTransfer("wewnetrzne", day(5, 17), 100, cash, bank, QStringLiteral("wpłata"));
        t[2] = addTransfer("wewnetrzne", day(5, 17), 200, bank, card);
        t[3] = addTransfer("wewnetrzne", day(5, 2), 50, card, cash);
        t[4] = addTransfer("wewnetrzne", day(4, 28), 10, bank, gone);
        t[5] = addTransfer("wewnetrzne", day(11, 11, 2022), 500, bank, cash);
        q[1] = addTransfer("zaplanowanewewnetrzne", day(5, 17), 40, cash, card);
        q[2] = addTransfer("zaplanowanewewnetrzne", day(5, 25), 60, bank, cash);
        q[3] = addTransfer("zaplanowanewewnetrzne", day(5, 17), 70, card, bank);
        q[4] = addTransfer("zaplanowanewewnetrzne", day(5, 20), 1, gone, cash);

        EXPECT_TRUE(db().execute({"DELETE FROM konta WHERE id=?", {gone}}));
        EXPECT_TRUE(db().execute({"DELETE FROM kontrahent WHERE id=?", {lost}}));
    }

    // An opener's filter, the order it reads in and the rows it lists, named
    // as "e3 p1" (done and planned entries) or "t2 q1" (done and planned transfers).
    struct EntryOpener {
        const char* opener;
        EntryListFilter filter;
        ListOrder order;
        QString expected;
    };
    struct TransferOpener {
        const char* opener;
        TransferListFilter filter;
        ListOrder order;
        QString expected;
    };
    std::vector<EntryOpener> entryOpeners() const;
    std::vector<TransferOpener> transferOpeners() const;

    // The ids of names such as "e3 p1" or "t2 q1".
    std::vector<qint64> idsOf(const QString& names) const;
    template <typename Row>
    static std::vector<qint64> idsOf(const std::vector<Row>& rows)
    {
        return RowIds(rows);
    }
    template <typename Row>
    static std::vector<qint64> idsOf(const std::optional<std::vector<Row>>& rows)
    {
        return RowIds(rows.value());
    }

    // The period of a kind around the working day, the range being 2 to 17 May.
    template <typename Filter>
    static Filter inPeriod(Filter filter, PeriodKinds kind)
    {
        std::tie(filter.First, filter.Last) = PeriodBounds(kind, day(5, 17), day(5, 2), day(5, 17));
        return filter;
    }
    template <typename Filter>
    static Filter between(Filter filter, const QDate& first, const QDate& last)
    {
        filter.First = first;
        filter.Last = last;
        return filter;
    }
    static EntryListFilter search(const char* phrase)
    {
        return {.SearchPhrase = QString::fromUtf8(phrase), .DecimalSeparator = QStringLiteral(",")};
    }

    qint64 cash = 0, bank = 0, card = 0, shop = 0, station = 0;
    qint64 e[13]{}, p[9]{}, t[6]{}, q[5]{};
};

}  // namespace brivna::test
