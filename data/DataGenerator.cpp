#include "data/DataGenerator.h"

#include "data/DataFileBuilder.h"
#include "core/data/Database.h"
#include "core/data/Formats.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace brivna {

namespace {

struct Account {
    const char* name;
    int kind;  // 1 cash, 2 bank, 3 credit cards, 4 deposits, 5 loans, 6 other
    double opening;
    double debt;
    double limit;
    int weight;  // how often entries use it
};

// Twenty accounts of all six kinds.
constexpr std::array<Account, 20> Accounts{{
    {"Wallet", 1, 350, 0, 0, 30},
    {"Home cash", 1, 1200, 0, 0, 8},
    {"Travel cash", 1, 200, 0, 0, 2},
    {"Current account", 2, 5400, 0, 1000, 40},
    {"Savings account", 2, 12000, 0, 0, 4},
    {"Joint account", 2, 2300, 0, 500, 15},
    {"Business account", 2, 8000, 0, 2000, 6},
    {"Online bank", 2, 900, 0, 0, 6},
    {"Visa card", 3, 0, 0, 3000, 14},
    {"Mastercard", 3, 0, 0, 5000, 9},
    {"Store card", 3, 0, 0, 800, 2},
    {"Term deposit 3M", 4, 10000, 0, 0, 1},
    {"Term deposit 12M", 4, 25000, 0, 0, 1},
    {"Children's deposit", 4, 3000, 0, 0, 1},
    {"Pension deposit", 4, 40000, 0, 0, 1},
    {"Mortgage", 5, 0, 180000, 0, 1},
    {"Car loan", 5, 0, 24000, 0, 1},
    {"Meal vouchers", 6, 150, 0, 0, 4},
    {"Lent to friends", 6, 500, 0, 0, 1},
    {"Online wallet", 6, 80, 0, 0, 5},
}};

struct TopCategory {
    const char* name;
    std::array<const char*, 4> children;  // second level; null = none
};

const std::array<TopCategory, 8> ExpenseTree{{
    {"Home", {"Rent and fees", "Energy", "Repairs", "Furnishing"}},
    {"Food", {"Groceries", "Restaurants", "Work lunches", "Drinks"}},
    {"Transport", {"Fuel", "Public transport", "Car service", "Parking"}},
    {"Health", {"Pharmacy", "Doctors", "Dentist", "Insurance"}},
    {"Leisure", {"Cinema and theatre", "Sport", "Holidays", "Books and music"}},
    {"Clothing", {"Everyday clothes", "Shoes", "Sportswear", "Accessories"}},
    {"Children", {"School", "Toys", "Activities", "Pocket money"}},
    {"Finance", {"Bank charges", "Loan interest", "Taxes", "Gifts"}},
}};

const std::array<TopCategory, 4> IncomeTree{{
    {"Salary", {"Main job", "Second job", "Bonuses", nullptr}},
    {"Business", {"Sales", "Services", "Royalties", nullptr}},
    {"Investments", {"Interest", "Dividends", "Rent received", nullptr}},
    {"Other income", {"Gifts received", "Refunds", "Sold items", nullptr}},
}};

constexpr std::array<const char*, 3> ThirdLevel{"Regular", "Occasional", "Seasonal"};
constexpr std::array<const char*, 2> FourthLevel{"Planned", "Unplanned"};

constexpr std::array<const char*, 30> CompanyNames{
    "Acme", "Baltic", "Cedar", "Delta", "Eagle", "Falcon", "Granite", "Harbor", "Iris", "Juniper",
    "Keystone", "Lumen", "Maple", "Nova", "Orchid", "Pioneer", "Quarry", "Riverside", "Summit", "Tundra",
    "Union", "Vista", "Willow", "Xenon", "Yarrow", "Zenith", "Amber", "Birch", "Coral", "Dune"};
constexpr std::array<const char*, 10> Trades{"Market", "Energy", "Pharmacy", "Telecom", "Insurance",
                                              "Garage", "Bakery", "Books", "Clinic", "Travel"};
constexpr std::array<const char*, 8> Cities{"Warsaw", "Cracow", "Gdansk", "Poznan", "Wroclaw", "Lodz", "Lublin", "Szczecin"};
constexpr std::array<const char*, 8> Streets{"High Street", "Market Square", "Park Lane", "Station Road",
                                             "Church Street", "Mill Road", "Bridge Street", "Garden Row"};
constexpr std::array<const char*, 10> ExpenseNotes{"", "", "", "Weekly shopping", "Monthly bill", "Card payment",
                                                   "Cash", "Online order", "Subscription", "Shared with family"};
constexpr std::array<const char*, 5> IncomeNotes{"", "Monthly pay", "Transfer received", "Invoice paid", "Refund"};
constexpr std::array<const char*, 5> TransferNotes{"", "Savings", "Card repayment", "Cash withdrawal", "Top-up"};

// A category code: one letter per level, "a" first under every parent.
QString Code(const QString& parent, int index) { return parent + QChar(u'a' + index); }

class Generator {
public:
    Generator(Database& db, const GeneratorOptions& options) : db_(db), options_(options), random_(options.seed) {}

    bool run(GeneratedCounts& counts)
    {
        first_ = options_.lastDay.addYears(-options_.years).addDays(1);
        return addAccounts(counts) && addCategories(2, ExpenseTree, expenseLeaves_, counts)
               && addCategories(1, IncomeTree, incomeLeaves_, counts) && addCounterparties(counts) && addEntries(counts)
               && addTransfers(counts) && addPlanned(counts);
    }

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Amounts spread evenly over orders of magnitude, rounded to the cent.
    double amount(double low, double high)
    {
        const double e = std::uniform_real_distribution<double>(std::log(low), std::log(high))(random_);
        return RoundToCent(std::exp(e));
    }
    template <typename Array>
    const char* pick(const Array& items) { return items[std::size_t(uniform(0, int(items.size()) - 1))]; }
    QDate dayBetween(const QDate& from, const QDate& to) { return from.addDays(uniform(0, int(from.daysTo(to)))); }
    // Dates spread over a range, oldest first, as a user enters them.
    std::vector<QDate> days(int count, const QDate& from, const QDate& to)
    {
        std::vector<QDate> result(std::size_t(std::max(count, 0)));
        for (QDate& d : result)
            d = dayBetween(from, to);
        std::sort(result.begin(), result.end());
        return result;
    }
    qint64 account(bool forEntries)
    {
        int total = 0;
        for (const Account& a : Accounts)
            total += forEntries ? a.weight : 1;
        int n = uniform(1, total);
        for (std::size_t i = 0; i < Accounts.size(); ++i) {
            n -= forEntries ? Accounts[i].weight : 1;
            if (n <= 0)
                return accountIds_[i];
        }
        return accountIds_.back();
    }
    qint64 counterparty() { return chance(0.8) ? counterpartyIds_[std::size_t(uniform(0, int(counterpartyIds_.size()) - 1))] : 0; }

    bool addAccounts(GeneratedCounts& counts)
    {
        const QDate created = first_.addDays(-1);
        for (const Account& a : Accounts) {
            if (!db_.execute({"INSERT INTO konta (nazwa, opis, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {QString::fromUtf8(a.name), QString(), a.kind, a.opening, a.debt, a.limit, created}}))
                return false;
            accountIds_.push_back(db_.lastInsertId());
            ++counts.accounts;
        }
        return true;
    }

    bool addCategory(int kind, const QString& code, const QString& parent, const QString& name, double limit,
                     GeneratedCounts& counts)
    {
        ++counts.categories;
        return db_.execute({"INSERT INTO kategorie (identyfikator, kategoria, nazwa, opis, rodzaj, \"limit\", oszczednosc) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)",
                            {code, parent, name, QString(), kind, limit, kind == 2 && chance(0.2) ? 10.0 : 0.0}});
    }

    // A tree four levels deep: the top and second levels named, then the
    // regular, occasional and seasonal items, each planned or unplanned.
    template <std::size_t N>
    bool addCategories(int kind, const std::array<TopCategory, N>& tree, std::vector<QString>& leaves,
                       GeneratedCounts& counts)
    {
        for (std::size_t t = 0; t < N; ++t) {
            const QString top = Code(QString(), int(t));
            if (!addCategory(kind, top, QStringLiteral("-"), QString::fromUtf8(tree[t].name), 0, counts))
                return false;
            for (std::size_t s = 0; s < tree[t].children.size() && tree[t].children[s]; ++s) {
                const QString second = Code(top, int(s));
                if (!addCategory(kind, second, top, QString::fromUtf8(tree[t].children[s]), 0, counts))
                    return false;
                for (std::size_t r = 0; r < ThirdLevel.size(); ++r) {
                    const QString third = Code(second, int(r));
                    if (!addCategory(kind, third, second, QString::fromUtf8(ThirdLevel[r]), 0, counts))
                        return false;
                    for (std::size_t l = 0; l < FourthLevel.size(); ++l) {
                        const QString leaf = Code(third, int(l));
                        const double limit = kind == 2 && chance(0.3) ? uniform(5, 50) * 10.0 : 0.0;
                        if (!addCategory(kind, leaf, third, QString::fromUtf8(FourthLevel[l]), limit, counts))
                            return false;
                        leaves.push_back(leaf);
                    }
                }
            }
        }
        return true;
    }

    bool addCounterparties(GeneratedCounts& counts)
    {
        for (int i = 0; i < options_.counterparties; ++i) {
            const QString shortName = QStringLiteral("%1 %2").arg(QString::fromUtf8(CompanyNames[std::size_t(i) % CompanyNames.size()]),
                                                                  QString::fromUtf8(Trades[std::size_t(i / int(CompanyNames.size())) % Trades.size()]));
            const QString name = i < int(CompanyNames.size() * Trades.size()) ? shortName : shortName + u' ' + QString::number(i);
            QString bankAccount;
            for (int d = 0; d < 26; ++d)
                bankAccount += QChar(u'0' + uniform(0, 9));
            if (!db_.execute({"INSERT INTO kontrahent (skrocona, opis, nazwa, adres, miasto, telefon, lk, bank, konto) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {name, QString(), name + QStringLiteral(" Ltd."),
                               QStringLiteral("%1 %2").arg(uniform(1, 120)).arg(QString::fromUtf8(pick(Streets))),
                               QString::fromUtf8(pick(Cities)), QStringLiteral("+48 %1").arg(uniform(100000000, 999999999)),
                               bankAccount.left(2), bankAccount.mid(2, 8), bankAccount}}))
                return false;
            counterpartyIds_.push_back(db_.lastInsertId());
            ++counts.counterparties;
        }
        return true;
    }

    bool addEntry(const char* table, const QDate& date)
    {
        const bool income = chance(0.15);
        const double value = income ? amount(30, 5000) : (chance(0.05) ? amount(500, 6000) : amount(2, 400));
        const QString& category = income ? incomeLeaves_[std::size_t(uniform(0, int(incomeLeaves_.size()) - 1))]
                                         : expenseLeaves_[std::size_t(uniform(0, int(expenseLeaves_.size()) - 1))];
        const QString sql = QStringLiteral("INSERT INTO %1 (data, rodzaj, przychod, wydatek, opis, kategoria, konto, kontrahent) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(QLatin1String(table));
        return db_.execute({sql,
                            {date, income ? 1 : 2, income ? value : 0.0, income ? 0.0 : value,
                             QString::fromUtf8(income ? pick(IncomeNotes) : pick(ExpenseNotes)), category, account(true),
                             counterparty()}});
    }

    bool addTransfer(const char* table, const QDate& date)
    {
        const qint64 from = account(true);
        qint64 to = account(false);
        while (to == from)
            to = account(false);
        const QString sql = QStringLiteral("INSERT INTO %1 (data, kwota, opis, zkonta, nakonto) VALUES (?, ?, ?, ?, ?)")
                                .arg(QLatin1String(table));
        return db_.execute({sql, {date, amount(20, 3000), QString::fromUtf8(pick(TransferNotes)), from, to}});
    }

    // Adds count rows on days spread over a range, oldest first.
    template <typename AddRow>
    bool addOnDays(int count, const QDate& from, const QDate& to, int& written, AddRow addRow)
    {
        for (const QDate& d : days(count, from, to)) {
            if (!addRow(d))
                return false;
            ++written;
        }
        return true;
    }

    bool addEntries(GeneratedCounts& counts)
    {
        return addOnDays(options_.entries, first_, options_.lastDay, counts.entries,
                         [this](const QDate& d) { return addEntry("transakcje", d); });
    }

    bool addTransfers(GeneratedCounts& counts)
    {
        return addOnDays(options_.transfers, first_, options_.lastDay, counts.transfers,
                         [this](const QDate& d) { return addTransfer("wewnetrzne", d); });
    }

    // Planned items from a month overdue to eleven months ahead.
    bool addPlanned(GeneratedCounts& counts)
    {
        const QDate from = options_.lastDay.addMonths(-1);
        const QDate to = options_.lastDay.addMonths(11);
        return addOnDays(options_.plannedEntries, from, to, counts.plannedEntries,
                         [this](const QDate& d) { return addEntry("zaplanowane", d); })
               && addOnDays(options_.plannedTransfers, from, to, counts.plannedTransfers,
                            [this](const QDate& d) { return addTransfer("zaplanowanewewnetrzne", d); });
    }

    Database& db_;
    const GeneratorOptions& options_;
    std::mt19937 random_;
    QDate first_;
    std::vector<qint64> accountIds_;
    std::vector<qint64> counterpartyIds_;
    std::vector<QString> expenseLeaves_;
    std::vector<QString> incomeLeaves_;
};

}  // namespace

QString GenerateDataFile(const QString& target, const GeneratorOptions& options, GeneratedCounts* counts)
{
    const QString password = DataFilePassword();
    QString error = BuildDataFile(QStringLiteral(BRIVNA_DATA_SOURCE_DIR), target, password);
    if (!error.isEmpty())
        return error;
    std::unique_ptr<Database> db = Database::open(target, password, &error);
    if (!db)
        return error;
    GeneratedCounts written;
    Transaction transaction(*db);
    if (!Generator(*db, options).run(written) || !transaction.commit())
        return db->lastError();
    if (counts)
        *counts = written;
    return {};
}

}  // namespace brivna
