/*
 * Fills the books of a made-up household and sets the shared HandOver state from which the report
 * windows take their subject and period. addHousehold comes first and stores the ids of accounts
 * and counterparties in members, which addHistory and the report cases use. A report case joins a
 * name, a step that sets HandOver and a function that makes the window; the step has to run before
 * the window builds its report. Two free functions supply texts to compare reports with, one read
 * from a file and one made from the report with its bold runs marked.
 */
#include "tests/reports/ReportFixture.h"

#include "core/state/PeriodFilter.h"
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorieWCzasie.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontaWCzasie.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportKontrahentaWCzasie.h"
#include "reports/frmRaportOszczednosciKategorie.h"
#include "reports/frmRaportSumaryczny.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include <QFile>

namespace brivna::test {

// The entries run from 28 April to 1 June 2024, so a May report has something to leave out on both
// sides. ReportDirectionTest counts on what stands here: eight entries, the last on 1 June, let
// its own entries start at number 9 on 2 June.
void ReportFixture::addHousehold()
{
    wallet = addAccount(QStringLiteral("Wallet"), 1, 100.00);
    current = addAccount(QStringLiteral("Current account"), 2, 1500.50);
    visa = addAccount(QStringLiteral("Visa card"), 3, 0, 200.00);
    savings = addAccount(QStringLiteral("Savings"), 4, 10000.00);

    addCategory(1, QStringLiteral("a"), QStringLiteral("Salary"));
    addCategory(1, QStringLiteral("b"), QStringLiteral("Other income"));
    // A code names a category only together with its kind: a is Salary among incomes (1) and Food
    // among expenses (2). A child's code is its parent's plus a letter, so aa lies under a.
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
    // ReportDirectionTest finds this line by its amount, 45.20, and measures the columns of the
    // report on it.
    addEntry(done, {2024, 5, 2}, 2, 45.20, wallet, QStringLiteral("aa"), shop, QStringLiteral("Bread and milk"));
    addEntry(done, {2024, 5, 2}, 2, 12.80, wallet, QStringLiteral("aa"), shop, QStringLiteral("Vegetables"));
    addEntry(done, {2024, 5, 10}, 2, 1200.00, current, QStringLiteral("ba"), landlord, QStringLiteral("Rent for May"));
    addEntry(done, {2024, 5, 12}, 2, 89.99, visa, QStringLiteral("ab"), 0,
             QStringLiteral("Dinner at the river with friends"));
    addEntry(done, {2024, 5, 20}, 1, 150.00, wallet, QStringLiteral("b"), 0, QStringLiteral("Sold the old bike"));
    addEntry(done, {2024, 5, 28}, 1, 3000.00, current, QStringLiteral("a"), employer, QStringLiteral("May salary"));
    addEntry(done, {2024, 6, 1}, 2, 30.00, wallet, QStringLiteral("aa"), shop, QStringLiteral("June shopping"));

    // Falls before May, so the May transfers are the two below, 800.00 leaving the current
    // account.
    addTransfer("wewnetrzne", {2024, 4, 15}, 100.00, current, savings, QStringLiteral("April saving"));
    addTransfer("wewnetrzne", {2024, 5, 5}, 300.00, current, wallet, QStringLiteral("Cash"));
    addTransfer("wewnetrzne", {2024, 5, 15}, 500.00, current, savings, QStringLiteral("Saving"));
}

// Needs the ids that addHousehold stores. Many dates stand in pairs around the end of a month or
// year, such as 31 July and 1 August 2023 or 30 June and 1 July 2024; a period that is off by one
// day moves an amount into the wrong month. No entry or transfer is added to May 2024.
void ReportFixture::addHistory()
{
    // Has the same kind, 2, as the current account. Its date, 10 March 2024, lies after the leap
    // day entry booked on it and before the transfer into it.
    secondBank = addAccount(QStringLiteral("Second bank"), 2, 250.00, 0, 0, QDate(2024, 3, 10));
    addCategory(2, QStringLiteral("bb"), QStringLiteral("Utilities"));
    addCategory(2, QStringLiteral("bba"), QStringLiteral("Energy"));
    // The fourth level: b, bb, bba, bbaa. bb and bba have no entries of their own, so their
    // figures can only come from below.
    addCategory(2, QStringLiteral("bbaa"), QStringLiteral("Electricity"));
    oldFriend = addCounterparty(QStringLiteral("Old friend"));

    const char* done = "transakcje";
    addEntry(done, {2022, 5, 5}, 2, 12.00, wallet, QStringLiteral("aa"), oldFriend, QStringLiteral("Long ago"));
    addEntry(done, {2023, 7, 31}, 2, 20.00, wallet, QStringLiteral("aa"), shop, QStringLiteral("End of July"));
    addEntry(done, {2023, 8, 1}, 2, 15.50, current, QStringLiteral("bbaa"), 0, QStringLiteral("Start of August"));
    addEntry(done, {2023, 12, 31}, 2, 99.99, current, QStringLiteral("bbaa"), 0, QStringLiteral("Year's last day"));
    addEntry(done, {2024, 1, 1}, 1, 500.00, current, QStringLiteral("b"), employer, QStringLiteral("New year bonus"));
    addEntry(done, {2024, 2, 29}, 2, 60.00, secondBank, QStringLiteral("bbaa"), 0, QStringLiteral("Leap day"));
    addEntry(done, {2024, 3, 1}, 2, 33.33, visa, QStringLiteral("ab"), 0, QStringLiteral("Start of March"));
    addEntry(done, {2024, 6, 30}, 2, 10.00, wallet, QStringLiteral("aa"), shop, QStringLiteral("End of June"));
    addEntry(done, {2024, 7, 1}, 1, 3000.00, current, QStringLiteral("a"), employer, QStringLiteral("June salary"));
    // Wider than the other amounts here, so a column that is too narrow for it shows up.
    addEntry(done, {2024, 9, 30}, 2, 123456.78, current, QStringLiteral("ba"), landlord, QStringLiteral("A flat"));
    addEntry(done, {2024, 12, 31}, 2, 45.67, secondBank, QStringLiteral("bbaa"), 0, QStringLiteral("December"));
    // The first argument keeps planned entries apart from those done. 777.00, like the 999.00 of
    // the planned transfer, occurs nowhere else in these books and is easy to spot in a report.
    addEntry("zaplanowane", {2024, 6, 15}, 2, 777.00, wallet, QStringLiteral("aa"), shop, QStringLiteral("Planned"));

    addTransfer("wewnetrzne", {2023, 12, 31}, 50.00, wallet, visa, QStringLiteral("Card repayment"));
    // Both accounts are of kind 2, so within that kind the money leaves one account and enters
    // another.
    addTransfer("wewnetrzne", {2024, 3, 15}, 200.00, current, secondBank, QStringLiteral("Within the bank"));
    addTransfer("wewnetrzne", {2024, 7, 31}, 1000.00, savings, current, QStringLiteral("From savings"));
    addTransfer("zaplanowanewewnetrzne", {2024, 6, 20}, 999.00, current, wallet, QStringLiteral("Planned"));
}

SavingsSnapshotRecord ReportFixture::savingsSnapshot(const QString& selectedKey)
{
    SavingsSnapshotRecord snapshot;
    snapshot.SelectedKey = selectedKey;
    // A parent stands before its children and its amounts are their sums: Food is 58.00 + 89.99 =
    // 147.99 and 52.20 + 76.49 = 128.69, which is 19.30 or 13.04 % less. Its third field stays 0
    // and the percentage appears in the label alone; Groceries has its -10 in both, and 58.00 less
    // 10 % gives 52.20.
    snapshot.Rows = {
        {QStringLiteral("Root"), QStringLiteral("Expenses (1.1 %)"), 0, 1647.99, 1666.19},
        {QStringLiteral("a"), QStringLiteral("Food (-13.04 %)"), 0, 147.99, 128.69},
        {QStringLiteral("aa"), QStringLiteral("Groceries  (-10 %)"), -10, 58.00, 52.20},
        {QStringLiteral("ab"), QStringLiteral("Restaurants  (-15 %)"), -15, 89.99, 76.49},
        {QStringLiteral("b"), QStringLiteral("Home (0 %)"), 0, 1200.00, 1200.00},
        {QStringLiteral("ba"), QStringLiteral("Rent (0 %)"), 0, 1200.00, 1200.00},
        {QStringLiteral("bb"), QStringLiteral("Utilities (12.5 %)"), 0, 300.00, 337.50},
        {QStringLiteral("bba"), QStringLiteral("Energy (12.5 %)"), 0, 300.00, 337.50},
        {QStringLiteral("bbaa"), QStringLiteral("Electricity and heating of the house  (+12.5 %)"), 12.5, 300.00,
         337.50},
    };
    return snapshot;
}

// Call it after addHousehold: the landlord's id is copied into its case while the list is built.
// secondBank is read through this when a case runs, so addHistory must have run by then and the
// cases must not outlive the fixture.
std::vector<ReportCase> ReportFixture::overTimeReports()
{
    // Returns the setting of the date instead of doing it, so building the list leaves HandOver
    // alone.
    auto at = [](int year, int month, int day) {
        return [=] { HandOver.Period.WorkingDate = QDate(year, month, day); };
    };
    auto categories = [](std::function<void()> date, int kind, const char* code) {
        return [=] {
            date();
            HandOver.Picked.CurrentCategory.Code = QLatin1String(code);
            HandOver.Picked.CurrentCategory.Kind = kind;
        };
    };
    auto accounts = [this](std::function<void()> date, const char* scope) {
        return [=, this] {
            date();
            HandOver.Report.ReportState.AccountsMode = QLatin1String(scope);
            HandOver.Picked.CurrentAccount.Id = secondBank;
            HandOver.Picked.CurrentAccount.Name = QStringLiteral("Second bank");
        };
    };
    auto counterparties = [](std::function<void()> date, qint64 id) {
        return [=] {
            date();
            HandOver.Picked.CurrentCounterparty.Id = id;
        };
    };
    auto savingsOf = [](const char* selected) {
        return [=] { HandOver.Savings = savingsSnapshot(QLatin1String(selected)); };
    };
    // BuildPeriodFilter is given the kind of period but no date, so the working date is set first.
    auto summary = [](std::function<void()> date, int kind) {
        return [=] {
            date();
            HandOver.Picked.CurrentCategory.Kind = kind;
            HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
        };
    };
    // Each call of the resulting function makes a new window, owned by the caller through its base
    // class.
    auto make = [](auto window) { return [=] { return std::unique_ptr<ReportWindow>(window()); }; };
    const auto categoriesWindow = make([] { return new frmRaportKategorieWCzasie; });
    const auto accountsWindow = make([] { return new frmRaportKontaWCzasie; });
    const auto counterpartiesWindow = make([] { return new frmRaportKontrahentaWCzasie; });
    const auto savingsWindow = make([] { return new frmRaportOszczednosciKategorie; });
    const auto summaryWindow = make([] { return new frmRaportSumaryczny; });
    // The working dates include the first, a middle and the last day of a month, such as 1 June,
    // 15 January and 30 September. bba picks a category with parents above it and a child below.
    return {
        {QStringLiteral("categories-over-time-expense-jan"), categories(at(2024, 1, 15), 2, "Root"), categoriesWindow},
        {QStringLiteral("categories-over-time-income-jul"), categories(at(2024, 7, 15), 1, "Root"), categoriesWindow},
        {QStringLiteral("categories-over-time-home-sep"), categories(at(2024, 9, 30), 2, "b"), categoriesWindow},
        {QStringLiteral("categories-over-time-energy-dec"), categories(at(2024, 12, 31), 2, "bba"), categoriesWindow},
        {QStringLiteral("accounts-over-time-all-jul"), accounts(at(2024, 7, 15), "R"), accountsWindow},
        {QStringLiteral("accounts-over-time-bank-mar"), accounts(at(2024, 3, 31), "r2"), accountsWindow},
        {QStringLiteral("accounts-over-time-second-bank-dec"), accounts(at(2024, 12, 31), "q"), accountsWindow},
        {QStringLiteral("counterparties-over-time-jun"), counterparties(at(2024, 6, 1), 0), counterpartiesWindow},
        {QStringLiteral("counterparties-over-time-landlord-sep"), counterparties(at(2024, 9, 30), landlord),
         counterpartiesWindow},
        {QStringLiteral("savings-all"), savingsOf("Root"), savingsWindow},
        {QStringLiteral("savings-food"), savingsOf("a"), savingsWindow},
        {QStringLiteral("summary-expense-jan"), summary(at(2024, 1, 15), 2), summaryWindow},
        {QStringLiteral("summary-income-jul"), summary(at(2024, 7, 15), 1), summaryWindow},
        {QStringLiteral("summary-expense-oct"), summary(at(2024, 10, 2), 2), summaryWindow},
    };
}

// The working date goes before the filter, which is asked for by kind alone. Of the household's
// books, May holds six of the eight entries and two of the three transfers.
void ReportFixture::useMay()
{
    HandOver.Period.WorkingDate = QDate(2024, 5, 15);
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
}

// These cases need addHousehold but not addHistory: wallet is the one id they read, and they read
// it through this when a case runs.
std::vector<ReportCase> ReportFixture::householdReports()
{
    auto accounts = [this](const char* scope, bool detailed) {
        return [=, this] {
            useMay();
            HandOver.Report.ReportState.AccountsMode = QLatin1String(scope);
            // Set for both values, so a true left by an earlier case can't carry over.
            HandOver.Report.ReportState.Detailed = detailed;
            HandOver.Picked.CurrentAccount.Id = wallet;
            HandOver.Picked.CurrentAccount.Name = QStringLiteral("Wallet");
        };
    };
    auto categories = [this](int kind, bool detailed) {
        return [=, this] {
            useMay();
            HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
            HandOver.Picked.CurrentCategory.Kind = kind;
            HandOver.Report.ReportState.Detailed = detailed;
        };
    };
    return {
        {QStringLiteral("accounts-all-may"), accounts("R", false), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("accounts-bank-detailed"), accounts("r2", true), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("accounts-wallet-detailed"), accounts("q", true), [] { return std::make_unique<frmRaport>(); }},
        {QStringLiteral("transactions-may"),
         [this] {
        // The order counts: handEntriesOfPeriod reads the filter that useMay sets.
        useMay();
        handEntriesOfPeriod();
         },
         [] { return std::make_unique<frmRaportTransakcji>(); }},
        {QStringLiteral("transfers-all"),
         [] {
        HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::All);
        handTransfersOfPeriod();
         },
         [] { return std::make_unique<frmRaportTransakcjiWewnetrznych>(); }},
        {QStringLiteral("categories-expense-detailed"), categories(2, true),
         [] { return std::make_unique<frmRaportKategorii>(); }},
        {QStringLiteral("categories-income"), categories(1, false),
         [] { return std::make_unique<frmRaportKategorii>(); }},
        {QStringLiteral("counterparties-detailed"),
         [this] {
        useMay();
        HandOver.Picked.CurrentCounterparty.Id = 0;
        HandOver.Report.ReportState.Detailed = true;
         },
         [] { return std::make_unique<frmRaportKontrahenta>(); }},
        };
}

// Narrows an empty filter by the period alone, so the period filter has to be set before the call.
// The transfers are reset so that a list left by an earlier case doesn't stand beside the entries.
// ReportDirectionTest needs the oldest first, as it expects its later entries from number 9 on.
void ReportFixture::handEntriesOfPeriod()
{
    HandOver.Report.ReportState.ListedEntries = WithinPeriod(EntryListFilter{}, HandOver.Period.PeriodFilter);
    HandOver.Report.ReportState.ListedTransfers.reset();
    HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
}

// The counterpart for transfers, which clears the entries instead.
void ReportFixture::handTransfersOfPeriod()
{
    HandOver.Report.ReportState.ListedTransfers = WithinPeriod(TransferListFilter{}, HandOver.Period.PeriodFilter);
    HandOver.Report.ReportState.ListedEntries.reset();
    HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
}

// A file that can't be opened gives an empty text rather than a failure, so a wrong name shows up
// only as a difference from a report that isn't empty.
QString ExpectedText(const QString& name)
{
    QFile file(QStringLiteral(BRIVNA_SOURCE_DIR "/tests/reports/expected/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes bold visible in plain text: a bold Food followed by a plain 58.00 reads «Food» 58.00. The
// caller picks the break that the other text uses, as ReportFilesTest does with a carriage return
// and line feed.
QString MarkedText(const ReportText& text, const QString& lineBreak)
{
    QString marked;
    for (qsizetype line = 0; line < text.lineCount(); ++line) {
        // Breaks go between lines and not after the last: three lines get two.
        if (line > 0)
            marked += lineBreak;
        text.forEachPiece(line, 0, text.line(line).size(), [&](const LinePiece& piece) {
            marked += piece.bold ? u'«' + piece.text.toString() + u'»' : piece.text.toString();
        });
    }
    return marked;
}

}  // namespace brivna::test
