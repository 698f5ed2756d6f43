#pragma once
// A small household for the list filters: three accounts and one that was
// deleted, income and expense trees that share a code, counterparties (one
// deleted), done and planned entries and transfers around Wednesday
// 17 May 2023, with ties on dates, an entry without a category, amounts of
// zero and entries with both amounts.

#include "core/state/SharedState.h"
#include "tests/support/TestDataFile.h"

namespace brivna::test {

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

    qint64 cash = 0, bank = 0, card = 0, shop = 0, station = 0;
    qint64 e[13]{}, p[9]{}, t[6]{}, q[5]{};
};

}  // namespace brivna::test
