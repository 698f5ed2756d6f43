#include "tests/reports/ReportFixture.h"

#include "core/state/PeriodFilter.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include <QFile>

namespace brivna::test {

void ReportFixture::addHousehold()
{
    wallet = addAccount(QStringLiteral("Wallet"), 1, 100.00);
    current = addAccount(QStringLiteral("Current account"), 2, 1500.50);
    visa = addAccount(QStringLiteral("Visa card"), 3, 0, 200.00);
    savings = addAccount(QStringLiteral("Savings"), 4, 10000.00);

    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(1, QStringLiteral("b"), QStringLiteral("Other income"));
    addCategory(2, QStringLiteral("a"), QStringLiteral("Food"));
    addCategory(2, QStringLiteral("aa"), QStringLiteral("Groceries"));
    addCategory(2, QStringLiteral("ab"), QStringLiteral("Restaurants"));
    addCategory(2, QStringLiteral("b"), QStringLiteral("Home"));
    addCategory(2, QStringLiteral("ba"), QStringLiteral("Rent"));

    employer = addCounterparty(QStringLiteral("Employer"));
    shop = addCounterparty(QStringLiteral("Corner shop"));
    landlord = addCounterparty(QStringLiteral("Landlord"));

    const char* done = "transakcje";
    addEntry(done, {2024, 4, 28}, 1, 3000.00, current, QStringLiteral("a"), employer, QStringLiteral("April salary"));
    addEntry(done, {2024, 5, 2}, 2, 45.20, wallet, QStringLiteral("aa"), shop, QStringLiteral("Bread and milk"));
    addEntry(done, {2024, 5, 2}, 2, 12.80, wallet, QStringLiteral("aa"), shop, QStringLiteral("Vegetables"));
    addEntry(done, {2024, 5, 10}, 2, 1200.00, current, QStringLiteral("ba"), landlord, QStringLiteral("Rent for May"));
    addEntry(done, {2024, 5, 12}, 2, 89.99, visa, QStringLiteral("ab"), 0,
             QStringLiteral("Dinner at the river with friends"));
    addEntry(done, {2024, 5, 20}, 1, 150.00, wallet, QStringLiteral("b"), 0, QStringLiteral("Sold the old bike"));
    addEntry(done, {2024, 5, 28}, 1, 3000.00, current, QStringLiteral("a"), employer, QStringLiteral("May salary"));
    addEntry(done, {2024, 6, 1}, 2, 30.00, wallet, QStringLiteral("aa"), shop, QStringLiteral("June shopping"));

    addTransfer("wewnetrzne", {2024, 4, 15}, 100.00, current, savings, QStringLiteral("April saving"));
    addTransfer("wewnetrzne", {2024, 5, 5}, 300.00, current, wallet, QStringLiteral("Cash"));
    addTransfer("wewnetrzne", {2024, 5, 15}, 500.00, current, savings, QStringLiteral("Saving"));
}

void ReportFixture::useMay()
{
    WorkingDate = QDate(2024, 5, 15);
    PeriodKind = PeriodMonth;
    PeriodFilter = BuildPeriodFilter(PeriodMonth);
}

std::vector<ReportCase> ReportFixture::householdReports()
{
    auto accounts = [this](const char* scope, bool detailed) {
        return [=, this] {
            useMay();
            ReportState.AccountsMode = QLatin1String(scope);
            ReportState.Detailed = detailed;
            CurrentAccount.Id = wallet;
            CurrentAccount.Name = QStringLiteral("Wallet");
        };
    };
    auto categories = [this](int kind, bool detailed) {
        return [=, this] {
            useMay();
            CurrentCategory.Code = QStringLiteral("Root");
            CurrentCategory.Kind = kind;
            ReportState.Detailed = detailed;
        };
    };
    return {
        {QStringLiteral("accounts-all-may"), accounts("R", false), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("accounts-bank-detailed"), accounts("r2", true), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("accounts-wallet-detailed"), accounts("q", true), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("transactions-may"),
         [this] {
             useMay();
             ReportState.ReportSql = entryListStatement(PeriodFilter.Where);
         },
         [] { return std::make_unique<frmRaportTransakcji>(); }},
        {QStringLiteral("transfers-all"),
         [] {
             PeriodFilter = BuildPeriodFilter(PeriodAll);
             ReportState.ReportSql = transferListStatement(PeriodFilter.Where);
         },
         [] { return std::make_unique<frmRaportTransakcjiWewnetrznych>(); }},
        {QStringLiteral("categories-expense-detailed"), categories(2, true),
         [] { return std::make_unique<frmRaportKategorii>(); }},
        {QStringLiteral("categories-income"), categories(1, false), [] { return std::make_unique<frmRaportKategorii>(); }},
        {QStringLiteral("counterparties-detailed"),
         [this] {
             useMay();
             CurrentCounterparty.Id = 0;
             ReportState.Detailed = true;
         },
         [] { return std::make_unique<frmRaportKontrahenta>(); }},
    };
}

SqlCondition ReportFixture::entryListStatement(const SqlCondition& where)
{
    return SqlCondition("SELECT transakcje.id AS id, transakcje.data AS data, transakcje.przychod AS przychod, "
                        "transakcje.wydatek AS wydatek, transakcje.opis AS opis, kategorie.nazwa AS kategoria, "
                        "kontrahent.skrocona AS kontrahent, konta.nazwa AS konto "
                        "FROM transakcje INNER JOIN konta ON transakcje.konto = konta.id "
                        "INNER JOIN kategorie ON kategorie.rodzaj = transakcje.rodzaj "
                        "AND transakcje.kategoria = kategorie.identyfikator "
                        "LEFT JOIN kontrahent ON transakcje.kontrahent = kontrahent.id WHERE 1=1 ") +
           where + SqlCondition(" ORDER BY transakcje.data ASC,transakcje.id ASC");
}

SqlCondition ReportFixture::transferListStatement(const SqlCondition& where)
{
    return SqlCondition("SELECT wewnetrzne.id AS id, wewnetrzne.data AS data, wewnetrzne.kwota AS kwota, "
                        "wewnetrzne.opis AS opis, konta.nazwa AS zkonta, kontaprim.nazwa AS nakonto "
                        "FROM wewnetrzne,konta,konta AS kontaprim "
                        "WHERE konta.id=wewnetrzne.zkonta AND kontaprim.id=wewnetrzne.nakonto") +
           where + SqlCondition(" ORDER BY wewnetrzne.data ASC,wewnetrzne.id ASC");
}

QString ExpectedText(const QString& name)
{
    QFile file(QStringLiteral(BRIVNA_SOURCE_DIR "/tests/reports/expected/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace brivna::test
