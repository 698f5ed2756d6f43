/*
 * Simulates a household's money over a number of years and writes it into a new data file.
 * GenerateDataFile works under a temporary name: fillGeneratedFile has the empty file built, opens
 * it and runs Generator in one transaction, and the file is renamed when complete. Generator first
 * plans expenses, incomes and transfers in memory, then writes accounts, categories and
 * counterparties, walks the days with running balances, and ends with the planned items. The order
 * counts, as each stage uses figures left by the one before. All chance comes from one seeded
 * generator, so an added or moved draw changes those after it.
 */
#include "data/DataGenerator.h"

#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "data/DataFileBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace brivna {

namespace {

// Amounts are whole cents while the household is simulated.
using Cents = qint64;

// Used when an amount goes into a row: 12345 cents become 123.45. The balances of the simulation
// stay whole, so no rounding errors add up over the years.
double Money(Cents cents) { return double(cents) / 100.0; }
// Rounds to the nearest cent; cutting would lose one where the product falls just below a whole
// number.
Cents ToCents(double amount) { return Cents(std::llround(amount * 100.0)); }
// A round sum of money, as people withdraw and move it.
Cents RoundUp(Cents cents, Cents step) { return (cents + step - 1) / step * step; }

// The largest amount an amount box takes, in whole thousands of the
// currency's hundredths (the round figures of balances, debts and limits):
// a household that spends far more still gets accounts it can edit.
constexpr Cents LargestRoundAmount = Cents(LargestAmount * 100) / 10000 * 10000;
// Caps from above only; negative amounts pass unchanged. The cap is a multiple of 10000 cents, the
// step to which balances, debts, limits and bonuses are rounded, so a capped amount is still a
// round one.
Cents InAmountBox(Cents cents) { return std::min(cents, LargestRoundAmount); }

// ---- The household's accounts ----------------------------------------------------

enum class Role {
    Wallet,
    HomeCash,
    TravelCash,
    Current,
    Savings,
    Joint,
    Business,
    OnlineBank,
    Visa,
    Mastercard,
    StoreCard,
    Deposit,
    Mortgage,
    CarLoan,
    MealVouchers,
    Lent,
    OnlineWallet,
};

// Twenty accounts of all six kinds. Sizes are in months of the household's
// average outgoings, so opening balances, debts and limits fit what it spends.
struct AccountPlan {
    const char* name;
    int kind;  // 1 cash, 2 bank, 3 credit cards, 4 deposits, 5 loans, 6 other
    Role role;
    // With outgoings of 5,000.00 a month, an opening of 0.8 gives 4,000.00 and a debt of 30 gives
    // 150,000.00, before the cap of InAmountBox.
    double opening;  // held at the start
    double debt;     // owed at the start
    double limit;    // overdraft or card limit
};

// The order counts for the four deposits, which share a role: account(Role::Deposit, 0) is the
// first of them here and 3 the last. The other roles occur once each.
constexpr std::array<AccountPlan, 20> Accounts{{
    {"Wallet", 1, Role::Wallet, 0.04, 0, 0},
    {"Home cash", 1, Role::HomeCash, 0.05, 0, 0},
    {"Travel cash", 1, Role::TravelCash, 0.02, 0, 0},
    {"Current account", 2, Role::Current, 0.8, 0, 0.2},
    {"Savings account", 2, Role::Savings, 2.5, 0, 0},
    {"Joint account", 2, Role::Joint, 0.3, 0, 0.1},
    {"Business account", 2, Role::Business, 0.3, 0, 0.3},
    {"Online bank", 2, Role::OnlineBank, 0.1, 0, 0},
    {"Visa card", 3, Role::Visa, 0, 0, 0.6},
    {"Mastercard", 3, Role::Mastercard, 0, 0, 0.6},
    {"Store card", 3, Role::StoreCard, 0, 0, 0.15},
    {"Term deposit 3M", 4, Role::Deposit, 1.5, 0, 0},
    {"Term deposit 12M", 4, Role::Deposit, 3, 0, 0},
    {"Children's deposit", 4, Role::Deposit, 0.5, 0, 0},
    {"Pension deposit", 4, Role::Deposit, 5, 0, 0},
    {"Mortgage", 5, Role::Mortgage, 0, 30, 0},
    {"Car loan", 5, Role::CarLoan, 0, 4, 0},
    {"Meal vouchers", 6, Role::MealVouchers, 0.02, 0, 0},
    {"Lent to friends", 6, Role::Lent, 0.05, 0, 0},
    {"Online wallet", 6, Role::OnlineWallet, 0.02, 0, 0},
}};

// Bills of the last days are planned, not yet paid.
constexpr int OverdueDays = 3;

// Months over which the loans are paid off.
constexpr int MortgageMonths = 300;
// Also the number of months for which planIncomes lets the income cover the car loan's instalment.
constexpr int CarLoanMonths = 72;

// ---- What the household spends on --------------------------------------------------

enum class Pay { Cash, Card, Bank, Online, Vouchers };

// The trades of the counterparties.
enum Trade {
    Market,
    Bakery,
    Energy,
    Telecom,
    Insurance,
    Garage,
    Pharmacy,
    Clinic,
    Books,
    Travel,
    Logistics,
    Design,
    TradeCount,
    NoTrade = -1
};
// Indexed by Trade, so a new trade needs its name at the same position as its enumerator.
constexpr std::array<const char*, TradeCount> TradeNames{"Market",    "Bakery", "Energy",    "Telecom",
                                                         "Insurance", "Garage", "Pharmacy",  "Clinic",
                                                         "Books",     "Travel", "Logistics", "Design"};

// How the household spends on a category of the wizard's set, known by its
// English name: a bill once a month on its day, or purchases as often as
// their weight says.
struct Spending {
    // Compared as a whole with the category's English name in the data file; a row whose name
    // differs by one character is not used.
    const char* category;
    double low, high;  // the amount's range
    // Relative to the other purchases: a category of weight 300 is drawn three times as often as
    // one of weight 100.
    int weight;        // purchases: relative frequency; bills: 0
    // This field decides what the row is: any value but 0 makes it a monthly bill, and its weight
    // is then ignored.
    int billDay;       // bills: the day of the month; purchases: 0
    // The first choice only. When those accounts cannot pay, expensePayer goes on to cards and
    // bank accounts.
    Pay pay;           // how it is mostly paid
    // With NoTrade the entry is written with counterparty 0.
    int trade;         // who is paid
    const char* note;  // a description some of the entries carry
};

// The rows are matched by name, so their order does not affect which category they belong to. The
// bounds are in currency units, not cents. For purchases the lower one must be above 0, because
// amount takes its logarithm.
const Spending Spendings[] = {
    // Bills.
    {"Service charge", 480, 560, 0, 10, Pay::Bank, NoTrade, nullptr},
    {"Rent", 1900, 2300, 0, 5, Pay::Bank, NoTrade, nullptr},
    {"Electricity", 110, 260, 0, 20, Pay::Bank, Energy, nullptr},
    {"Gas", 60, 190, 0, 22, Pay::Bank, Energy, nullptr},
    {"Water and sewage", 70, 120, 0, 15, Pay::Bank, Energy, nullptr},
    {"Heating", 120, 380, 0, 12, Pay::Bank, Energy, nullptr},
    {"Rubbish collection", 30, 45, 0, 25, Pay::Bank, NoTrade, nullptr},
    {"Mobile phone", 45, 95, 0, 18, Pay::Bank, Telecom, nullptr},
    {"Landline", 35, 45, 0, 18, Pay::Bank, Telecom, nullptr},
    {"Internet", 59, 69, 0, 18, Pay::Bank, Telecom, nullptr},
    {"Television", 45, 110, 0, 18, Pay::Bank, Telecom, nullptr},
    {"Home insurance", 42, 48, 0, 5, Pay::Bank, Insurance, nullptr},
    {"Car insurance", 95, 130, 0, 5, Pay::Bank, Insurance, nullptr},
    {"Health insurance", 80, 95, 0, 5, Pay::Bank, Insurance, nullptr},
    {"Life insurance", 110, 120, 0, 5, Pay::Bank, Insurance, nullptr},
    {"Nursery and kindergarten", 650, 900, 0, 1, Pay::Bank, NoTrade, nullptr},
    {"Languages", 180, 240, 0, 3, Pay::Bank, NoTrade, nullptr},
    {"Monthly pass", 110, 110, 0, 1, Pay::Card, NoTrade, nullptr},
    {"School meals", 150, 220, 0, 2, Pay::Bank, NoTrade, nullptr},
    {"Pocket money", 40, 60, 0, 1, Pay::Cash, NoTrade, nullptr},
    {"Bank charges", 8, 15, 0, 28, Pay::Bank, NoTrade, nullptr},
    {"Loan interest", 0, 0, 0, 15, Pay::Bank, NoTrade, nullptr},  // follows the loans
    // Purchases.
    {"Bread and bakery", 3, 18, 300, 0, Pay::Cash, Bakery, nullptr},
    {"Meat and fish", 12, 90, 180, 0, Pay::Card, Market, "Weekly shopping"},
    {"Dairy", 4, 35, 200, 0, Pay::Card, Market, nullptr},
    {"Fruit and vegetables", 5, 45, 200, 0, Pay::Cash, Market, "Market stall"},
    {"Drinks", 3, 40, 120, 0, Pay::Card, Market, nullptr},
    {"Restaurants", 40, 260, 40, 0, Pay::Card, NoTrade, "Dinner out"},
    {"Lunches at work", 18, 45, 100, 0, Pay::Vouchers, NoTrade, nullptr},
    {"Cafés", 8, 30, 80, 0, Pay::Cash, NoTrade, nullptr},
    {"Fuel", 90, 330, 60, 0, Pay::Card, Garage, nullptr},
    {"Inspection", 100, 250, 2, 0, Pay::Card, Garage, "Yearly inspection"},
    {"Tyres", 300, 1200, 2, 0, Pay::Card, Garage, "Seasonal tyre change"},
    {"Repairs", 150, 1500, 3, 0, Pay::Card, Garage, nullptr},
    {"Parking and tolls", 3, 30, 60, 0, Pay::Cash, NoTrade, nullptr},
    {"Single tickets", 3.4, 6, 60, 0, Pay::Cash, NoTrade, nullptr},
    {"Taxis", 15, 70, 20, 0, Pay::Card, NoTrade, nullptr},
    {"Trains and coaches", 20, 180, 10, 0, Pay::Online, Travel, nullptr},
    {"Pharmacy", 8, 140, 60, 0, Pay::Card, Pharmacy, nullptr},
    {"Doctors", 120, 300, 10, 0, Pay::Card, Clinic, nullptr},
    {"Dentist", 150, 700, 5, 0, Pay::Card, Clinic, nullptr},
    {"Glasses and lenses", 300, 1200, 1, 0, Pay::Card, Clinic, nullptr},
    {"Rehabilitation", 80, 200, 10, 0, Pay::Bank, Clinic, nullptr},
    {"Books and supplies", 20, 300, 10, 0, Pay::Card, Books, "New school year"},
    {"School trips", 30, 250, 5, 0, Pay::Bank, NoTrade, nullptr},
    {"Parents' council", 50, 100, 2, 0, Pay::Cash, NoTrade, nullptr},
    {"Sport", 100, 200, 5, 0, Pay::Bank, NoTrade, nullptr},
    {"Music", 100, 250, 5, 0, Pay::Bank, NoTrade, nullptr},
    {"Clothes and shoes", 30, 250, 20, 0, Pay::Card, NoTrade, nullptr},
    {"Toys and games", 15, 250, 20, 0, Pay::Online, NoTrade, nullptr},
    {"Clothes", 40, 450, 30, 0, Pay::Card, NoTrade, nullptr},
    {"Shoes", 80, 450, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Accessories", 20, 200, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Cosmetics", 8, 120, 50, 0, Pay::Card, Pharmacy, nullptr},
    {"Hairdresser", 40, 160, 10, 0, Pay::Cash, NoTrade, nullptr},
    {"Books and press", 5, 80, 30, 0, Pay::Cash, Books, nullptr},
    {"Cinema and theatre", 25, 180, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Sport and fitness", 30, 160, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Travel", 200, 2500, 2, 0, Pay::Online, Travel, "Summer holiday"},
    {"Accommodation", 300, 3000, 2, 0, Pay::Online, Travel, "Summer holiday"},
    {"Spending money", 20, 400, 5, 0, Pay::Cash, NoTrade, nullptr},
    {"Hobbies", 20, 300, 10, 0, Pay::Online, NoTrade, nullptr},
    {"Going out", 30, 200, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Materials", 20, 600, 10, 0, Pay::Card, NoTrade, nullptr},
    {"Tradesmen", 150, 1500, 2, 0, Pay::Bank, NoTrade, nullptr},
    {"Furniture", 250, 3500, 1, 0, Pay::Card, NoTrade, nullptr},
    {"Household appliances", 150, 2800, 1, 0, Pay::Online, NoTrade, nullptr},
    {"Electronics", 80, 3000, 2, 0, Pay::Online, NoTrade, nullptr},
    {"Cleaning products", 6, 60, 40, 0, Pay::Card, Market, nullptr},
    {"Courses", 150, 900, 2, 0, Pay::Bank, NoTrade, nullptr},
    {"Studies", 300, 1500, 1, 0, Pay::Bank, NoTrade, nullptr},
    {"Taxes", 50, 2000, 1, 0, Pay::Bank, NoTrade, "Tax return"},
    {"Presents", 30, 350, 15, 0, Pay::Card, NoTrade, "Birthday present"},
    {"Charity", 10, 200, 3, 0, Pay::Bank, NoTrade, nullptr},
    {"Pet food", 20, 140, 20, 0, Pay::Card, Market, nullptr},
    {"Vet", 80, 450, 2, 0, Pay::Card, Clinic, nullptr},
    {"Other", 5, 250, 10, 0, Pay::Cash, NoTrade, nullptr},
};

// A purchase in a category the household has no habit for.
constexpr Spending OtherPurchase{nullptr, 5, 150, 10, 0, Pay::Card, NoTrade, nullptr};

// The null test is needed for OtherPurchase, which has no category name; strcmp must not be given
// a null pointer.
bool Is(const Spending& s, const char* category) { return s.category && std::strcmp(s.category, category) == 0; }

// October to April. It decides both which months have a heating bill and when energy bills carry
// the winter surcharge.
bool IsHeatingSeason(int month) { return month <= 4 || month >= 10; }

// ---- Where the money comes from ------------------------------------------------------

enum class Income {
    MainJob,
    PartnerJob,
    Bonus,
    MealVouchers,
    ChildBenefit,
    Invoice,
    Interest,
    Dividend,
    Refund,
    SoldItem,
    Gift
};

// The income categories (the wizard's sets hold expenses only).
struct IncomeCategory {
    // The code is what an entry stores as its category; the parent is the code of the group, or
    // "-" for a row at the top of the tree.
    const char* code;
    const char* parent;
    const char* name;
};
constexpr std::array<IncomeCategory, 16> IncomeTree{{
    {"a", "-", "Salary"},
    {"aa", "a", "Main job"},
    {"ab", "a", "Partner's job"},
    {"ac", "a", "Bonuses"},
    {"ad", "a", "Meal vouchers"},
    {"b", "-", "Benefits"},
    {"ba", "b", "Child benefit"},
    {"c", "-", "Business"},
    {"ca", "c", "Invoices"},
    {"d", "-", "Investments"},
    {"da", "d", "Interest"},
    {"db", "d", "Dividends"},
    {"e", "-", "Other income"},
    {"ea", "e", "Refunds"},
    {"eb", "e", "Sold items"},
    {"ec", "e", "Gifts received"},
}};

// Says under which category and on which account each kind of income is booked.
struct IncomePlan {
    Income kind;
    const char* category;  // code in IncomeTree
    Role account;
    int day;  // scheduled monthly on this day; 0 irregular
};
// Kept in the order of the Income enumerators, because PlanOf uses the enumerator as the index.
// The interest's day 31 means the last day of each month: DayOfMonth turns it into 30 in April.
constexpr std::array<IncomePlan, 11> IncomePlans{{
    {Income::MainJob, "aa", Role::Current, 10},
    {Income::PartnerJob, "ab", Role::Joint, 28},
    {Income::Bonus, "ac", Role::Current, 15},
    {Income::MealVouchers, "ad", Role::MealVouchers, 1},
    {Income::ChildBenefit, "ba", Role::Joint, 20},
    {Income::Invoice, "ca", Role::Business, 0},
    {Income::Interest, "da", Role::Savings, 31},
    {Income::Dividend, "db", Role::OnlineBank, 0},
    {Income::Refund, "ea", Role::Current, 0},
    {Income::SoldItem, "eb", Role::OnlineWallet, 0},
    {Income::Gift, "ec", Role::Wallet, 0},
}};
// Bonus is the third enumerator, value 2, and so finds the third row: category "ac", the current
// account, day 15.
const IncomePlan& PlanOf(Income kind) { return IncomePlans[std::size_t(kind)]; }

// ---- Counterparties --------------------------------------------------------------------

constexpr std::array<const char*, 30> CompanyNames{
    "Acme",     "Baltic", "Cedar",  "Delta", "Eagle",  "Falcon",  "Granite", "Harbor",    "Iris",   "Juniper",
    "Keystone", "Lumen",  "Maple",  "Nova",  "Orchid", "Pioneer", "Quarry",  "Riverside", "Summit", "Tundra",
    "Union",    "Vista",  "Willow", "Xenon", "Yarrow", "Zenith",  "Amber",   "Birch",     "Coral",  "Dune"};
constexpr std::array<const char*, 8> Cities{"Warsaw",  "Cracow", "Gdansk", "Poznan",
                                            "Wroclaw", "Lodz",   "Lublin", "Szczecin"};
constexpr std::array<const char*, 8> Streets{"High Street",   "Market Square", "Park Lane",     "Station Road",
                                             "Church Street", "Mill Road",     "Bridge Street", "Garden Row"};

// ---- Events of the simulated years ------------------------------------------------------

struct Leaf {
    QString code;
    QString name;
    // Points at a row of Spendings or at OtherPurchase, which are both constants of this program,
    // so nothing has to be freed.
    const Spending* spending;
};

// The leaf is an index into leaves_, which stays unchanged once readExpenseTree has filled it.
struct ExpenseEvent {
    QDate date;
    int leaf;
    Cents amount;
};

// The amount is 0 when the event is created; planIncomes fills it in when the dates of all incomes
// are known.
struct IncomeEvent {
    QDate date;
    Income kind;
    Cents amount;
};

// The first four are tried for their fixed purpose and fall back on neededMove when there is
// nothing to pay or no money for it. Need goes to neededMove at once.
enum class Slot { Mortgage, CarLoan, CardRepayment, Savings, Need };
struct TransferEvent {
    QDate date;
    Slot slot;
    // Read for CardRepayment alone; the other slots carry Visa merely to fill the field.
    Role card;  // the card a repayment is for
};

// The running state of an account in the simulation. The balance is below 0 for a used card and
// for a loan still owed. The row in the data file gets the opening figures and is not updated with
// these balances.
struct Account {
    qint64 id = 0;
    Role role;
    Cents balance = 0;
    Cents floor = 0;  // the lowest balance allowed: 0, or minus a card's limit or a loan's debt
};

// The first day of each month from the month of first to the month of last.
std::vector<QDate> MonthsBetween(const QDate& first, const QDate& last)
{
    std::vector<QDate> months;
    // Starting on day 1 keeps addMonths from shortening a date. The first month is listed even
    // when the period begins in the middle of it; the planners drop days outside the period
    // themselves.
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        months.push_back(m);
    return months;
}

// The day of a month, or its last day when the month is shorter.
QDate DayOfMonth(const QDate& month, int day)
{
    // Day 31 gives 30 in April and 28 or 29 in February, so a monthly item is not lost in a short
    // month.
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

// The language is fixed so that the notes do not depend on the locale of the machine that runs
// this.
QString MonthName(const QDate& date) { return QLocale(QLocale::English).monthName(date.month()); }

// Made for a single run: the lists are appended to and not cleared first. The options are held by
// reference and must outlive the object.
class Generator {
public:
    Generator(Database& db, const GeneratorOptions& options) : db_(db), options_(options), random_(options.seed) {}

    // Returns an error text, empty on success. The planning steps depend on one another:
    // planExpenses sets the monthly outgoings and the number of incomes, planIncomes covers the
    // spending it measured, and addAccounts sizes balances from the same outgoings.
    QString run(GeneratedCounts& counts)
    {
        // Both ends belong to the period: one year up to 31 December begins on 1 January of that
        // year.
        first_ = options_.lastDay.addYears(-options_.years).addDays(1);
        months_ = MonthsBetween(first_, options_.lastDay);
        if (!readExpenseTree())
            return QStringLiteral("the wizard's first category set is missing from the data file");
        planExpenses();
        planIncomes();
        planTransfers();
        // Stops at the first step that fails, so lastError still belongs to that step. The order
        // gives each step its ids: the simulation needs the accounts and counterparties, and the
        // planned items need the last bills and balances of the simulation.
        if (!addAccounts(counts) || !addCategories(counts) || !addCounterparties(counts) || !simulate(counts)
            || !addPlanned(counts))
            return db_.lastError();
        return {};
    }

private:
    // ---- Chance ----
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // True with probability p: 0.3 means about three times in ten.
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Amounts spread evenly over orders of magnitude.
    Cents amount(double low, double high)
    {
        // Bounds that leave no range give the lower one, without using up a random number.
        if (high <= low)
            return ToCents(low);
        // The draw is made on the logarithm: between 10 and 1000 about half of the amounts are
        // below 100, so small purchases are common and large ones rare. The result is at least one
        // cent.
        return std::max<Cents>(1, ToCents(std::exp(real(std::log(low), std::log(high)))));
    }
    // Keeps count of a list's items, chosen at random, in their order.
    template <typename T>
    void thin(std::vector<T>& items, std::size_t count)
    {
        // A list that is short enough is returned untouched and draws nothing from the random
        // generator.
        if (items.size() <= count)
            return;
        std::vector<T> kept;
        kept.reserve(count);
        // Over a vector std::sample keeps the chosen items in their original order.
        std::sample(items.begin(), items.end(), std::back_inserter(kept), count, random_);
        items = std::move(kept);
    }
    // The list must not be empty: the range would be 0 to -1, which the distribution does not
    // allow. The callers that pass lists of varying length test this first.
    template <typename Array>
    const auto& pick(const Array& items)
    {
        return items[std::size_t(uniform(0, int(items.size()) - 1))];
    }
    // Both days can be drawn.
    QDate dayBetween(const QDate& from, const QDate& to) { return from.addDays(uniform(0, int(from.daysTo(to)))); }
    std::size_t monthIndex(const QDate& date) const
    {
        // Counts calendar months from 0. With a period beginning in March, January of the next
        // year gives 12 + 1 - 3 = 10. The date must lie in the period, since the result is used as
        // an index without a check.
        return std::size_t((date.year() - first_.year()) * 12 + date.month() - first_.month());
    }
    bool inPeriod(const QDate& date) const { return date >= first_ && date <= options_.lastDay; }

    // ---- The plan ----

    // The expense categories are the wizard's first set: a couple raising children.
    bool readExpenseTree()
    {
        std::vector<QString> parents;
        for (Recordset rs = db_.query({"SELECT identyfikator, kategoria, angielski FROM kreatorkategorie "
                                       "WHERE typ=1 ORDER BY identyfikator"});
             !rs.isEof(); rs.moveNext()) {
            expenseTree_.push_back({rs.text(QStringLiteral("identyfikator")), rs.text(QStringLiteral("kategoria")),
                                    rs.text(QStringLiteral("angielski"))});
            // Collects the codes that occur as a parent, to tell groups from categories that can
            // hold entries.
            parents.push_back(expenseTree_.back().parent);
        }
        for (const TreeRow& row : expenseTree_) {
            // A category with others below it is a group and gets no entries. It remains in
            // expenseTree_, because addCategories has to write it as well.
            if (std::find(parents.begin(), parents.end(), row.code) != parents.end())
                continue;
            // Stays in force for a category that no row of Spendings names, so each leaf has a
            // habit and the pointer is not null.
            const Spending* spending = &OtherPurchase;
            for (const Spending& s : Spendings) {
                if (row.name == QString::fromUtf8(s.category))
                    spending = &s;
            }
            leaves_.push_back({row.code, row.name, spending});
        }
        // With no rows of the first set there is nothing to spend on, and run stops before it has
        // written anything.
        return !leaves_.empty();
    }

    // Bills every month, purchases on days spread over the years; the count
    // of entries left after the incomes.
    void planExpenses()
    {
        // About 6 percent of the entries are incomes, with at least five a month, one for each of
        // the five monthly kinds, and at most half of all entries. Over 60 months 10,000 entries
        // give 600 incomes; 1,000 entries give 300 and not 60.
        incomeCount_ = std::min(options_.entries / 2,
                                std::max(5 * int(months_.size()), int(std::lround(options_.entries * 0.06))));
        const int expenseCount = options_.entries - incomeCount_;
        std::vector<ExpenseEvent> bills;
        for (const QDate& month : months_) {
            for (std::size_t l = 0; l < leaves_.size(); ++l) {
                const Spending& s = *leaves_[l].spending;
                if (s.billDay == 0)
                    continue;
                // Bills dated on the last day or one of the two days before it go to
                // overdueBills_. They are not part of the requested number of entries; addPlanned
                // writes them among the planned items.
                const QDate day = DayOfMonth(month, s.billDay);
                if (!inPeriod(day) || (Is(s, "Heating") && !IsHeatingSeason(day.month())))
                    continue;
                // The last few days' bills are still waiting to be paid.
                if (day.daysTo(options_.lastDay) < OverdueDays)
                    overdueBills_.push_back({day, int(l), billAmount(s, day)});
                else
                    bills.push_back({day, int(l), billAmount(s, day)});
            }
        }
        // Few entries over many years may not have room for each bill. After this the list is no
        // longer than expenseCount, so the number of purchases computed below cannot turn
        // negative.
        thin(bills, std::size_t(expenseCount));

        // One weight for each leaf, in the same order, so that the number drawn is the leaf's
        // index. Bills weigh 0 and are not drawn as purchases.
        std::vector<int> weights;
        for (const Leaf& leaf : leaves_)
            weights.push_back(leaf.spending->billDay ? 0 : leaf.spending->weight);
        std::discrete_distribution<int> purchase(weights.begin(), weights.end());
        // Fills up what the bills leave, so both together give exactly the requested number of
        // expenses.
        std::vector<ExpenseEvent> purchases(std::size_t(expenseCount) - bills.size());
        for (ExpenseEvent& e : purchases) {
            e.date = dayBetween(first_, options_.lastDay);
            e.leaf = purchase(random_);
            e.amount = amount(leaves_[std::size_t(e.leaf)].spending->low, leaves_[std::size_t(e.leaf)].spending->high);
        }
        expenses_ = std::move(bills);
        expenses_.insert(expenses_.end(), purchases.begin(), purchases.end());
        // simulate moves through the list once and relies on rising dates. The stable sort leaves
        // bills before purchases of the same day, and the same seed gives the same order.
        std::stable_sort(expenses_.begin(), expenses_.end(),
                         [](const ExpenseEvent& a, const ExpenseEvent& b) { return a.date < b.date; });

        monthSpending_.assign(months_.size(), 0);
        Cents total = 0, cash = 0, online = 0, vouchers = 0;
        for (const ExpenseEvent& e : expenses_) {
            // Loan interest is still 0 at this point and is added further down, when the debts are
            // known.
            monthSpending_[monthIndex(e.date)] += e.amount;
            total += e.amount;
            const Pay pay = leaves_[std::size_t(e.leaf)].spending->pay;
            cash += pay == Pay::Cash ? e.amount : 0;
            online += pay == Pay::Online ? e.amount : 0;
            vouchers += pay == Pay::Vouchers ? e.amount : 0;
        }
        // An average month has 30.44 days. At least one month is counted, so a very short period
        // does not inflate the averages.
        const double months = std::max(1.0, first_.daysTo(options_.lastDay) / 30.44);
        // A floor of 1,000.00 a month keeps balances, debts and limits from shrinking to nothing
        // when only few entries are asked for.
        outgoings_ = std::max<Cents>(100000, Cents(total / months));
        // Two fifths of a month's cash spending in steps of 50.00: with 600.00 of cash a month,
        // 240.00 is rounded up to 250.00. The target is at least 100.00.
        walletTarget_ = std::max<Cents>(10000, RoundUp(Cents(cash / months * 0.4), 5000));
        // Three fifths of a month's online spending in steps of 10.00, at least 50.00.
        onlineTarget_ = std::max<Cents>(5000, RoundUp(Cents(online / months * 0.6), 1000));
        // The employer's vouchers pay for most of the lunches at work.
        mealVouchers_ = RoundUp(Cents(vouchers / months * 0.8), 1000);
        // The loans' interest follows their debt, paid off month by month.
        for (ExpenseEvent& e : expenses_) {
            // This has to wait until now: the debt is a multiple of outgoings_, which was computed
            // from the other expenses just above.
            if (Is(*leaves_[std::size_t(e.leaf)].spending, "Loan interest")) {
                const double paidMonths = double(monthIndex(e.date));
                // The debt is taken to fall in a straight line: in month 150 of 300 half of it is
                // left, and after the last month 0, not a negative amount.
                const double mortgage = debtOf(Role::Mortgage) * std::max(0.0, 1 - paidMonths / MortgageMonths);
                const double car = debtOf(Role::CarLoan) * std::max(0.0, 1 - paidMonths / CarLoanMonths);
                // 0.4 percent of the mortgage and 0.6 percent of the car loan, at least 1.00. A
                // mortgage of 150,000.00 half paid off, with the car loan gone, costs 300.00 that
                // month.
                e.amount = std::max<Cents>(100, Cents(mortgage * 0.004 + car * 0.006));
                // Added to the month's spending, so that planIncomes covers the interest too.
                monthSpending_[monthIndex(e.date)] += e.amount;
            }
        }
    }

    Cents billAmount(const Spending& s, const QDate& day)
    {
        // Energy costs more in the winter.
        const double season = s.trade == Energy && IsHeatingSeason(day.month()) ? 1.25 : 1.0;
        // Evenly spread, unlike purchases, since a bill stays near its usual amount. A heating
        // bill drawn at 200.00 becomes 250.00 in the season.
        return ToCents(real(s.low, s.high) * season);
    }

    Cents debtOf(Role role) const
    {
        for (const AccountPlan& a : Accounts) {
            // The one place where a debt is computed: the account's opening balance, its floor,
            // the instalment and the interest all come from here and so agree. It needs
            // outgoings_, so planExpenses must have come that far.
            if (a.role == role)
                return InAmountBox(RoundUp(Cents(a.debt * double(outgoings_)), 10000));
        }
        return 0;
    }
    Cents instalment(Role loan) const
    {
        // Rounded up to whole currency units, so the loan is paid off within its months. 20,000.00
        // over 72 months is 277.77, which becomes 278.00. Any role but Mortgage is treated as the
        // car loan.
        return RoundUp(debtOf(loan) / (loan == Role::Mortgage ? MortgageMonths : CarLoanMonths), 100);
    }

    // Each month's income covers its spending and the loans' instalments,
    // with something left over to save.
    void planIncomes()
    {
        std::vector<IncomeEvent> scheduled;
        for (const QDate& month : months_) {
            for (Income kind :
                 {Income::MealVouchers, Income::MainJob, Income::ChildBenefit, Income::PartnerJob, Income::Interest}) {
                const QDate day = DayOfMonth(month, PlanOf(kind).day);
                // The amount stays 0 until all dates are fixed.
                if (inPeriod(day))
                    scheduled.push_back({day, kind, 0});
            }
            // Bonuses come in March and December.
            const QDate bonusDay = DayOfMonth(month, PlanOf(Income::Bonus).day);
            if ((month.month() == 3 || month.month() == 12) && inPeriod(bonusDay))
                scheduled.push_back({bonusDay, Income::Bonus, 0});
        }
        // Afterwards the list holds at most incomeCount_ items, so the size of the irregular list
        // below cannot turn negative.
        thin(scheduled, std::size_t(incomeCount_));
        std::vector<IncomeEvent> irregular(std::size_t(incomeCount_) - scheduled.size());
        for (IncomeEvent& e : irregular) {
            e.date = dayBetween(first_, options_.lastDay);
            // Of 100 irregular incomes about 60 are invoices, 20 refunds, 10 sold items, 5 gifts
            // and 5 dividends.
            const int roll = uniform(1, 100);
            e.kind = roll <= 60   ? Income::Invoice
                     : roll <= 80 ? Income::Refund
                     : roll <= 90 ? Income::SoldItem
                     : roll <= 95 ? Income::Gift
                                  : Income::Dividend;
        }
        incomes_ = std::move(scheduled);
        incomes_.insert(incomes_.end(), irregular.begin(), irregular.end());
        std::stable_sort(incomes_.begin(), incomes_.end(),
                         [](const IncomeEvent& a, const IncomeEvent& b) { return a.date < b.date; });

        // Fixed and small incomes first; the salaries and invoices share what
        // the month needs beyond them.
        std::vector<Cents> fixed(months_.size(), 0);
        std::vector<double> shares(months_.size(), 0);
        // The weights by which salaries and invoices divide the need of a month. With one of each
        // they add up to 100, and a need of 5,000.00 is split into 3,500.00, 1,250.00 and 250.00.
        // A second invoice makes the total 105 and all parts a little smaller. 0 marks an income
        // with an amount of its own.
        auto share = [](Income kind) {
            switch (kind) {
            case Income::MainJob:
                return 70.0;
            case Income::PartnerJob:
                return 25.0;
            case Income::Invoice:
                return 5.0;
            default:
                return 0.0;
            }
        };
        for (IncomeEvent& e : incomes_) {
            switch (e.kind) {
            case Income::MealVouchers:
                e.amount = mealVouchers_;
                break;
            case Income::ChildBenefit:
                e.amount = 50000;
                break;
            case Income::Interest:
                e.amount = amount(5, 60);
                break;
            case Income::Dividend:
                e.amount = amount(50, 600);
                break;
            case Income::Refund:
                e.amount = amount(10, 200);
                break;
            case Income::SoldItem:
                e.amount = amount(20, 500);
                break;
            case Income::Gift:
                // A gift is a round sum in steps of 50.00.
                e.amount = RoundUp(amount(50, 500), 5000);
                break;
            case Income::Bonus:
                // Between 30 and 80 percent of a month's outgoings, in steps of 100.00.
                e.amount = InAmountBox(RoundUp(Cents(double(outgoings_) * real(0.3, 0.8)), 10000));
                break;
            // Salaries and invoices keep 0 here and get their amount in the last loop.
            default:
                break;
            }
            // Salaries and invoices still add 0 here, so this sum holds the fixed incomes alone.
            fixed[monthIndex(e.date)] += e.amount;
            shares[monthIndex(e.date)] += share(e.kind);
        }
        std::vector<Cents> needed(months_.size());
        for (std::size_t m = 0; m < months_.size(); ++m) {
            // The car loan counts during its first 72 months only; after that the household needs
            // less.
            const Cents instalments = instalment(Role::Mortgage) + (m < CarLoanMonths ? instalment(Role::CarLoan) : 0);
            // A margin of 6 to 14 percent. Spending of 4,000.00 with instalments of 778.00 gives a
            // target of 5,255.80 at 10 percent, and after 700.00 of fixed incomes 4,555.80 are
            // left to earn.
            const Cents target = Cents(double(monthSpending_[m] + instalments) * real(1.06, 1.14));
            // Fixed incomes above the target leave a need of 0; a negative one would turn into
            // negative salaries.
            needed[m] = std::max<Cents>(0, target - fixed[m]);
        }
        for (IncomeEvent& e : incomes_) {
            const std::size_t m = monthIndex(e.date);
            // The test on the month's total keeps the division from dividing by 0. An amount is at
            // least one cent, so an entry with an income does not end up as 0.
            if (share(e.kind) > 0 && shares[m] > 0)
                e.amount = std::max<Cents>(1, Cents(double(needed[m]) * share(e.kind) / shares[m]));
        }
    }

    // Loans, card repayments and savings once a month; the other transfers
    // on days spread over the years, each doing what the accounts need then.
    void planTransfers()
    {
        std::vector<TransferEvent> scheduled;
        for (const QDate& month : months_) {
            const TransferEvent monthly[] = {
                {DayOfMonth(month, 15), Slot::Mortgage, Role::Visa},
                {DayOfMonth(month, 15), Slot::CarLoan, Role::Visa},
                {DayOfMonth(month, 25), Slot::CardRepayment, Role::Visa},
                {DayOfMonth(month, 25), Slot::CardRepayment, Role::Mastercard},
                {DayOfMonth(month, 26), Slot::CardRepayment, Role::StoreCard},
                {DayOfMonth(month, 28), Slot::Savings, Role::Visa},
            };
            for (const TransferEvent& t : monthly) {
                // Only days inside the period are taken: simulate compares dates for equality, so
                // an earlier event at the head of the list would hold up all that follow.
                if (inPeriod(t.date))
                    scheduled.push_back(t);
            }
        }
        thin(scheduled, std::size_t(options_.transfers));
        // Makes up the requested number of transfers. What each of them does is decided on its
        // day, from the balances the simulation has reached by then.
        std::vector<TransferEvent> needs(std::size_t(options_.transfers) - scheduled.size());
        for (TransferEvent& t : needs)
            t = {dayBetween(first_, options_.lastDay), Slot::Need, Role::Visa};
        transfers_ = std::move(scheduled);
        transfers_.insert(transfers_.end(), needs.begin(), needs.end());
        std::stable_sort(transfers_.begin(), transfers_.end(),
                         [](const TransferEvent& a, const TransferEvent& b) { return a.date < b.date; });
    }

    // ---- The shipped rows ----

    bool addAccounts(GeneratedCounts& counts)
    {
        // The accounts are opened the day before the first entry.
        const QDate created = first_.addDays(-1);
        const double outgoings = double(outgoings_);
        for (const AccountPlan& a : Accounts) {
            Account account;
            account.role = a.role;
            // Rounded up to a whole 100.00 and capped, so the opening balance is a round figure
            // that still fits the amount box.
            account.balance = InAmountBox(RoundUp(Cents(a.opening * outgoings), 10000));
            const Cents debt = debtOf(a.role);
            const Cents limit = InAmountBox(RoundUp(Cents(a.limit * outgoings), 10000));
            // A loan opens with 0 and so starts at minus its debt; for accounts without a debt
            // nothing changes.
            account.balance -= debt;
            // How far the simulation lets an account go: a card down to its limit, a loan down to
            // its original debt, all others to 0. The overdraft limit of a bank account is written
            // to its row but is not drawn on here.
            account.floor = a.kind == 3 ? -limit : a.kind == 5 ? -debt : 0;
            // A loan's negative balance is written as 0, with the amount owed in a column of its
            // own.
            if (!db_.execute({"INSERT INTO konta (nazwa, opis, rodzaj, bowinien, boma, \"limit\", datautworzenia) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {QString::fromUtf8(a.name), QString(), a.kind, Money(std::max<Cents>(account.balance, 0)),
                               Money(debt), Money(limit), created}}))
                return false;
            // Read right after the insert, before another row replaces it; entries and transfers
            // refer to the account by this id.
            account.id = db_.lastInsertId();
            accounts_.push_back(account);
            ++counts.accounts;
        }
        return true;
    }

    bool addCategories(GeneratedCounts& counts)
    {
        // The month's usual spending on a category, for its limit.
        std::map<int, Cents> spent;
        for (const ExpenseEvent& e : expenses_)
            spent[e.leaf] += e.amount;
        // Calendar months, including those that the period covers only in part.
        const double months = std::max(1.0, double(months_.size()));
        for (const TreeRow& row : expenseTree_) {
            double limit = 0;
            for (std::size_t l = 0; l < leaves_.size(); ++l) {
                // Roughly three purchase categories in ten get a limit of 1.2 times their monthly
                // average, rounded to tens: 1,140.00 over 12 months is 95.00 a month, times 1.2 is
                // 114.00, which gives 110.00. Bills and groups keep 0.
                if (leaves_[l].code == row.code && leaves_[l].spending->billDay == 0 && chance(0.3))
                    limit = Money(InAmountBox(ToCents(std::round(Money(spent[int(l)]) / months * 1.2 / 10) * 10)));
            }
            // Kind 2 marks an expense category and 1 an income category, the same numbers
            // insertEntry writes for the entries. About one expense category in five gets a saving
            // value of 10.
            if (!addCategory(2, row.code, row.parent, row.name, limit, chance(0.2) ? 10 : 0, counts))
                return false;
        }
        for (const IncomeCategory& c : IncomeTree) {
            if (!addCategory(1, QString::fromLatin1(c.code), QString::fromLatin1(c.parent), QString::fromUtf8(c.name),
                             0, 0, counts))
                return false;
        }
        return true;
    }

    bool addCategory(int kind, const QString& code, const QString& parent, const QString& name, double limit,
                     double saving, GeneratedCounts& counts)
    {
        // Counted before the insert; that does no harm, as fillGeneratedFile hands the counts on
        // only after a successful run.
        ++counts.categories;
        return db_.execute(
            {"INSERT INTO kategorie (identyfikator, kategoria, nazwa, opis, rodzaj, \"limit\", oszczednosc) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {code, parent, name, QString(), kind, limit, saving}});
    }

    // Shops and firms of every trade, the first two the household's employers.
    bool addCounterparties(GeneratedCounts& counts)
    {
        for (int i = 0; i < options_.counterparties; ++i) {
            // The first two are Logistics and Design, which must stay neighbours in Trade for this
            // sum. From index 2 on the trades follow in turn, so Market first comes at 12 and
            // Bakery at 13; a shorter list leaves them without a counterparty.
            const int trade = i < 2 ? Logistics + i : i % TradeCount;
            // Each round of twelve moves one name on, and each trade starts seven names after the
            // one before it. Index 14 has trade 2 and company 1 + 14 = 15: "Pioneer Energy".
            const int company = (i / TradeCount + 7 * trade) % int(CompanyNames.size());
            QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(CompanyNames[std::size_t(company)]),
                                                       QString::fromUtf8(TradeNames[std::size_t(trade)]));
            // 30 names times 12 trades are 360 combinations; from index 360 on the number is added
            // to the name.
            if (i >= int(CompanyNames.size()) * TradeCount)
                name += u' ' + QString::number(i);
            QString bankAccount;
            // 26 random digits. The row stores them whole and, in two further columns, the first
            // two digits and the eight after them.
            for (int d = 0; d < 26; ++d)
                bankAccount += QChar(u'0' + uniform(0, 9));
            if (!db_.execute(
                    {"INSERT INTO kontrahent (skrocona, opis, nazwa, adres, miasto, telefon, lk, bank, konto) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {name, QString(), name + QStringLiteral(" Ltd."),
                      QStringLiteral("%1 %2").arg(uniform(1, 120)).arg(QString::fromUtf8(pick(Streets))),
                      QString::fromUtf8(pick(Cities)), QStringLiteral("+48 %1").arg(uniform(100000000, 999999999)),
                      bankAccount.left(2), bankAccount.mid(2, 8), bankAccount}}))
                return false;
            // The ids are grouped by trade, so that a purchase can be given a shop that sells such
            // things.
            byTrade_[trade].push_back(db_.lastInsertId());
            ++counts.counterparties;
        }
        // Each bill has its one provider.
        for (std::size_t l = 0; l < leaves_.size(); ++l)
            provider_[int(l)] = counterpartyOf(leaves_[l].spending->trade);
        return true;
    }

    qint64 counterpartyOf(int trade)
    {
        // A lookup with find adds no empty group for a trade without counterparties. 0 stands for
        // no counterparty, which is also the answer for NoTrade.
        const auto it = byTrade_.find(trade);
        return it == byTrade_.end() || it->second.empty() ? 0 : pick(it->second);
    }
    qint64 anyCounterparty()
    {
        // The map is walked in the order of its keys, so the same seed picks the same
        // counterparty.
        std::vector<qint64> all;
        for (const auto& [trade, ids] : byTrade_)
            all.insert(all.end(), ids.begin(), ids.end());
        return all.empty() ? 0 : pick(all);
    }

    // ---- The simulation ----

    // The n-th account of a role (the deposits share theirs).
    Account& account(Role role, int n = 0)
    {
        // The references returned here point into accounts_. They and the pointers in Move stay
        // valid because the vector does not grow after addAccounts.
        Account* first = nullptr;
        for (Account& a : accounts_) {
            if (a.role != role)
                continue;
            if (!first)
                first = &a;
            if (n-- == 0)
                return a;
        }
        // With fewer than n + 1 accounts of the role its first one is returned; a role without any
        // account gives the first account of all.
        return first ? *first : accounts_.front();
    }
    // A card at -500.00 with a floor of -600.00 can pay 100.00 but not 100.01.
    bool canPay(const Account& a, Cents amount) const { return a.balance - amount >= a.floor; }

    // The first of the accounts that can pay, else null.
    Account* payer(std::initializer_list<Role> roles, Cents amount)
    {
        // The order of the list is the order of preference; nothing is drawn at random here.
        for (Role role : roles) {
            Account& a = account(role);
            if (canPay(a, amount))
                return &a;
        }
        return nullptr;
    }
    // The account with the most money of those that hold money.
    Account& richest()
    {
        Account* best = &account(Role::Current);
        for (Account& a : accounts_) {
            // A floor of 0 leaves out cards and loans, and money lent to friends cannot be spent.
            // On equal balances the current account is kept.
            if (a.floor == 0 && a.role != Role::Lent && a.balance > best->balance)
                best = &a;
        }
        return *best;
    }
    Account& bankPayer(Cents amount)
    {
        const bool joint = chance(0.3);
        Account* a = joint
                         ? payer({Role::Joint, Role::Current, Role::Savings, Role::Business, Role::OnlineBank}, amount)
                         : payer({Role::Current, Role::Joint, Role::Savings, Role::Business, Role::OnlineBank}, amount);
        // When none of the five can pay, the richest account pays all the same, even if that takes
        // it below its floor. Each planned expense is thus booked and the number of entries is
        // kept.
        return a ? *a : richest();
    }
    Account& cardPayer(const Spending& s, Cents amount)
    {
        // The random draw is made for these three categories alone, because the name is tested
        // first.
        const bool store = (Is(s, "Clothes") || Is(s, "Shoes") || Is(s, "Furniture")) && chance(0.3);
        Account* a = store          ? payer({Role::StoreCard, Role::Visa, Role::Mastercard}, amount)
                     : chance(0.65) ? payer({Role::Visa, Role::Mastercard}, amount)
                                    : payer({Role::Mastercard, Role::Visa}, amount);
        // A card whose limit is used up passes the purchase on to the bank accounts.
        return a ? *a : bankPayer(amount);
    }
    Account& expensePayer(const Spending& s, Cents amount)
    {
        Account* a = nullptr;
        switch (s.pay) {
        case Pay::Cash:
            // Money for a trip comes from the travel cash first. Other cash purchases mostly use
            // the wallet, and about 15 percent try the home cash first.
            a = Is(s, "Spending money") ? payer({Role::TravelCash, Role::Wallet}, amount)
                : chance(0.85)          ? payer({Role::Wallet, Role::HomeCash}, amount)
                                        : payer({Role::HomeCash, Role::Wallet}, amount);
            break;
        case Pay::Online:
            a = payer({Role::OnlineWallet, Role::OnlineBank}, amount);
            break;
        case Pay::Vouchers:
            a = payer({Role::MealVouchers}, amount);
            break;
        case Pay::Bank:
            // Leaves at once: a bank payment does not fall back on the cards.
            return bankPayer(amount);
        case Pay::Card:
            break;
        }
        // Reached by card purchases and by those whose own accounts were too low; cardPayer goes
        // on to the bank accounts if need be.
        return a ? *a : cardPayer(s, amount);
    }

    // Walks the days in order: incomes arrive, purchases and bills are paid,
    // transfers move money where it is needed; every row goes into the file
    // as it happens, so ids follow the dates.
    bool simulate(GeneratedCounts& counts)
    {
        // One position in each of the three sorted lists; each only moves forward, so every event
        // is booked once.
        std::size_t i = 0, e = 0, t = 0;
        for (QDate day = first_; day <= options_.lastDay; day = day.addDays(1)) {
            // Incomes come first, so that expenses of the same day can already use them, and
            // transfers last, when they can react to both.
            for (; i < incomes_.size() && incomes_[i].date == day; ++i) {
                if (!bookIncome(incomes_[i]))
                    return false;
                ++counts.entries;
            }
            for (; e < expenses_.size() && expenses_[e].date == day; ++e) {
                if (!bookExpense(expenses_[e]))
                    return false;
                ++counts.entries;
            }
            for (; t < transfers_.size() && transfers_[t].date == day; ++t) {
                if (!bookTransfer(transfers_[t]))
                    return false;
                ++counts.transfers;
            }
        }
        return true;
    }

    bool insertEntry(const char* table, const QDate& date, bool income, const QString& category, Cents amount,
                     const QString& note, qint64 accountId, qint64 counterparty)
    {
        // A table name cannot be a bound parameter, so it goes into the text. The callers pass
        // fixed names; the done and the planned entries are written with the same columns.
        const QString sql = QStringLiteral(
                                "INSERT INTO %1 (data, rodzaj, przychod, wydatek, opis, kategoria, konto, kontrahent) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(QLatin1String(table));
        // An entry carries its amount on one side, and the other side is written as 0.0.
        return db_.execute({sql,
                            {date, income ? 1 : 2, income ? Money(amount) : 0.0, income ? 0.0 : Money(amount), note,
                             category, accountId, counterparty}});
    }
    bool insertTransfer(const char* table, const QDate& date, Cents amount, const QString& note, qint64 from, qint64 to)
    {
        const QString sql = QStringLiteral("INSERT INTO %1 (data, kwota, opis, zkonta, nakonto) VALUES (?, ?, ?, ?, ?)")
                                .arg(QLatin1String(table));
        return db_.execute({sql, {date, Money(amount), note, from, to}});
    }

    QString incomeNote(Income kind, const QDate& date)
    {
        switch (kind) {
        case Income::MainJob:
        case Income::PartnerJob:
            return QStringLiteral("Salary for ") + MonthName(date);
        case Income::Bonus:
            return date.month() == 12 ? QStringLiteral("Year-end bonus") : QStringLiteral("Bonus");
        case Income::MealVouchers:
            return QStringLiteral("Meal vouchers for ") + MonthName(date);
        case Income::ChildBenefit:
            return QStringLiteral("Child benefit");
        case Income::Invoice:
            // A new year starts at 0 in the map and is raised before use, so its first invoice is
            // number 1. Invoices are booked by date, so the numbers rise with the dates.
            return QStringLiteral("Invoice %1/%2").arg(++invoiceNumber_[date.year()]).arg(date.year());
        case Income::Interest:
            return QStringLiteral("Interest");
        case Income::Dividend:
            return QStringLiteral("Dividend");
        case Income::Refund:
            return QStringLiteral("Refund");
        case Income::SoldItem:
            return QStringLiteral("Sold online");
        case Income::Gift:
            return QStringLiteral("Birthday gift");
        }
        return {};
    }
    qint64 incomeCounterparty(Income kind)
    {
        switch (kind) {
        case Income::MainJob:
        case Income::Bonus:
        case Income::MealVouchers:
            return counterpartyOf(Logistics);
        case Income::PartnerJob:
            return counterpartyOf(Design);
        case Income::Invoice:
        case Income::Refund:
            return anyCounterparty();
        default:
            return 0;
        }
    }

    bool bookIncome(const IncomeEvent& e)
    {
        const IncomePlan& plan = PlanOf(e.kind);
        Account& to = account(plan.account);
        to.balance += e.amount;
        // The latest amount of each kind is what addPlanned expects for the coming months.
        lastIncome_[e.kind] = e.amount;
        return insertEntry("transakcje", e.date, true, QString::fromLatin1(plan.category), e.amount,
                           incomeNote(e.kind, e.date), to.id, incomeCounterparty(e.kind));
    }

    QString expenseNote(const Spending& s, const QDate& date)
    {
        if (s.billDay)
            return MonthName(date) + QStringLiteral(" bill");
        // A description that is not drawn leaves the next test open, so an online purchase can
        // still be noted as an order.
        if (s.note && chance(0.3))
            return QString::fromUtf8(s.note);
        if (s.pay == Pay::Online && chance(0.5))
            return QStringLiteral("Online order");
        return {};
    }

    bool bookExpense(const ExpenseEvent& e)
    {
        const Leaf& leaf = leaves_[std::size_t(e.leaf)];
        const Spending& s = *leaf.spending;
        // The payer is chosen against the balance before the purchase, so this has to come before
        // the subtraction.
        Account& from = expensePayer(s, e.amount);
        from.balance -= e.amount;
        // Remembered by leaf; addPlanned repeats the latest amount of each bill in the months
        // ahead.
        if (s.billDay)
            lastBill_[e.leaf] = e.amount;
        // Bills go to their provider; a purchase to a shop of its trade, if any.
        const qint64 counterparty = s.billDay ? provider_[e.leaf] : chance(0.8) ? counterpartyOf(s.trade) : 0;
        return insertEntry("transakcje", e.date, false, leaf.code, e.amount, expenseNote(s, e.date), from.id,
                           counterparty);
    }

    // A null payer marks an empty move, and callers test that before they use the rest. The
    // pointers refer to elements of accounts_.
    struct Move {
        Account* from = nullptr;
        Account* to = nullptr;
        Cents amount = 0;
        const char* note = "";
    };

    // A move when the payer can make it, else an empty one.
    Move move(Role from, Role to, Cents amount, const char* note)
    {
        Account& a = account(from);
        // The amounts are often differences of balances and can be 0 or negative, which means
        // there is nothing to move.
        if (amount <= 0 || !canPay(a, amount))
            return {};
        return {&a, &account(to), amount, note};
    }
    Move repayment(Role to, Cents amount, const char* note)
    {
        for (Role from : {Role::Current, Role::Joint, Role::Savings}) {
            // The first of the three accounts that holds the whole amount pays it; a repayment is
            // not split.
            if (Move m = move(from, to, amount, note); m.from)
                return m;
        }
        return {};
    }

    // Gives an empty move when nothing is owed or no account can pay. bookTransfer then puts
    // another move in its place, so the number of transfers stays as requested.
    Move scheduledMove(const TransferEvent& t)
    {
        const Cents currentBuffer = outgoings_ / 2;
        switch (t.slot) {
        case Slot::Mortgage:
        case Slot::CarLoan: {
            const Role loan = t.slot == Slot::Mortgage ? Role::Mortgage : Role::CarLoan;
            // The last instalment is cut to what is still owed. A loan that is paid off has a
            // balance of 0, so the move is empty.
            return repayment(loan, std::min(instalment(loan), -account(loan).balance),
                             loan == Role::Mortgage ? "Mortgage instalment" : "Car loan instalment");
        }
        case Slot::CardRepayment:
            // The card is cleared in full: a balance of -350.00 is repaid with 350.00.
            return repayment(t.card, -account(t.card).balance, "Card repayment");
        case Slot::Savings: {
            // The savings go round the savings account and the deposits.
            const Cents excess = account(Role::Current).balance - currentBuffer * 6 / 5;
            // Four fifths of the excess, brought down to whole tens of currency: 1,234.56 becomes
            // 1,240.00 - 10.00 = 1,230.00. An excess of 0 or less ends up negative and is refused
            // below.
            const Cents saving = RoundUp(excess * 4 / 5, 1000) - 1000;
            Account& current = account(Role::Current);
            // Month modulo 5: May and October give 0 and go to the savings account; the others
            // give 1 to 4 and go to the deposits in the order of Accounts.
            const int turn = t.date.month() % 5;
            Account& to = turn == 0 ? account(Role::Savings) : account(Role::Deposit, turn - 1);
            if (saving <= 0 || !canPay(current, saving))
                return {};
            return {&current, &to, saving, "Savings"};
        }
        case Slot::Need:
            break;
        }
        return {};
    }

    // What the accounts need most today.
    Move neededMove()
    {
        // With outgoings of 5,000.00 the buffer of the current account is 2,500.00, the joint
        // account aims at 750.00 and the business account at 1,500.00.
        const Cents currentBuffer = outgoings_ / 2;
        const Cents jointTarget = outgoings_ * 3 / 20;
        const Cents businessTarget = outgoings_ * 3 / 10;
        auto balance = [this](Role role) { return account(role).balance; };
        // In order of urgency: shortages first, then surpluses, then small moves for the days
        // ahead. An account is refilled once it is well below its target, so small shortfalls
        // cause no transfer: a wallet with a target of 250.00 and 100.00 in it gets 150.00. The
        // whole list is worked out before one is chosen, so the random amounts in it are drawn
        // even when an earlier move wins; reordering it changes the later draws.
        const Move candidates[] = {
            balance(Role::Wallet) < walletTarget_ / 2 ? move(
                Role::Current, Role::Wallet, RoundUp(walletTarget_ - balance(Role::Wallet), 5000), "Cash withdrawal")
                                                      : Move{},
            balance(Role::Current) < currentBuffer / 2
                ? move(Role::Joint, Role::Current, std::min(currentBuffer, balance(Role::Joint) - jointTarget),
                       "From the joint account")
                : Move{},
            balance(Role::Current) < currentBuffer / 2
                ? move(Role::Savings, Role::Current, RoundUp(currentBuffer, 10000), "From savings")
                : Move{},
            balance(Role::Joint) < jointTarget / 2 ? move(
                Role::Current, Role::Joint, RoundUp(jointTarget - balance(Role::Joint), 10000), "To the joint account")
                                                   : Move{},
            balance(Role::OnlineWallet) < onlineTarget_ / 2 ? move(
                Role::Current, Role::OnlineWallet, RoundUp(onlineTarget_ - balance(Role::OnlineWallet), 1000), "Top-up")
                                                            : Move{},
            balance(Role::Business) > businessTarget
                ? move(Role::Business, Role::Current,
                       RoundUp(balance(Role::Business) - businessTarget / 2, 10000) - 10000, "Owner's draw")
                : Move{},
            balance(Role::HomeCash) < walletTarget_ / 2
                ? move(Role::Current, Role::HomeCash, RoundUp(walletTarget_, 5000), "Cash withdrawal")
                : Move{},
            balance(Role::TravelCash) < walletTarget_ / 4
                ? move(Role::Current, Role::TravelCash, RoundUp(walletTarget_ / 2, 5000), "Cash for travel")
                : Move{},
            balance(Role::Joint) > jointTarget * 3 ? move(
                Role::Joint, Role::Savings, RoundUp(balance(Role::Joint) - jointTarget * 2, 10000) - 10000, "Savings")
                                                   : Move{},
            balance(Role::Current) > currentBuffer
                ? move(Role::Current, Role::Savings,
                       std::max<Cents>(1000, (balance(Role::Current) - currentBuffer) / 2 / 1000 * 1000), "Savings")
                : Move{},
            // Nothing is short: cash and pocket money for the days ahead.
            balance(Role::Wallet) < walletTarget_ * 2 && balance(Role::Current) > currentBuffer / 2
                ? move(Role::Current, Role::Wallet, RoundUp(amount(50, 300), 5000), "Cash withdrawal")
                : Move{},
            balance(Role::OnlineWallet) < onlineTarget_ * 2 && balance(Role::Current) > currentBuffer / 2
                ? move(Role::Current, Role::OnlineWallet, RoundUp(amount(20, 100), 1000), "Top-up")
                : Move{},
            move(Role::Savings, Role::Current, std::min<Cents>(RoundUp(amount(100, 500), 5000), balance(Role::Savings)),
                 "From savings"),
            move(Role::Wallet, Role::HomeCash, std::min<Cents>(2000, balance(Role::Wallet)), "Cash for the home box"),
        };
        for (const Move& m : candidates) {
            if (m.from)
                return m;
        }
        // Money always lies somewhere: a little of it moves to the current account.
        Account& from = richest();
        Account& to = from.role == Role::Current ? account(Role::Savings) : account(Role::Current);
        // One percent of the richest account, at least one cent. This last resort gives
        // bookTransfer a payer in each case, as it uses the pointer without testing it.
        return {&from, &to, std::max<Cents>(1, from.balance / 100), "Transfer"};
    }

    bool bookTransfer(const TransferEvent& t)
    {
        Move m = scheduledMove(t);
        if (!m.from)
            m = neededMove();
        // Both sides change by the same amount, so a transfer leaves the household's total as it
        // was.
        m.from->balance -= m.amount;
        m.to->balance += m.amount;
        // The latest sum put aside becomes the size of the planned savings.
        if (m.to->role == Role::Savings || m.to->role == Role::Deposit)
            lastSaving_ = m.amount;
        return insertTransfer("wewnetrzne", t.date, m.amount, QString::fromUtf8(m.note), m.from->id, m.to->id);
    }

    // ---- Planned items: what the coming months bring ----

    bool addPlanned(GeneratedCounts& counts)
    {
        // The plan runs from the day after the last simulated day to the same day eleven months
        // later.
        const QDate from = options_.lastDay.addDays(1);
        const QDate to = options_.lastDay.addMonths(11);
        struct PlannedEntry {
            QDate date;
            int leaf;       // an expense, or -1
            Income income;  // when leaf is -1
            Cents amount;
        };
        std::vector<PlannedEntry> entries;
        // These bills are dated before the plan begins, so the sort below puts them first and they
        // are the last to be cut. The income in each row is a filler, as the leaf is set.
        for (const ExpenseEvent& bill : overdueBills_)
            entries.push_back({bill.date, bill.leaf, Income::MainJob, bill.amount});
        for (const QDate& month : MonthsBetween(from, to)) {
            for (Income kind : {Income::MainJob, Income::PartnerJob, Income::ChildBenefit}) {
                const QDate day = DayOfMonth(month, PlanOf(kind).day);
                // An income that was not booked during the simulation has no known amount and is
                // left out.
                if (day >= from && day <= to && lastIncome_.count(kind))
                    entries.push_back({day, -1, kind, lastIncome_[kind]});
            }
            for (const auto& [leaf, amount] : lastBill_) {
                const QDate day = DayOfMonth(month, leaves_[std::size_t(leaf)].spending->billDay);
                if (day >= from && day <= to)
                    entries.push_back({day, leaf, Income::MainJob, amount});
            }
        }
        // Bigger purchases the household saves up for.
        std::vector<int> occasional;
        for (std::size_t l = 0; l < leaves_.size(); ++l) {
            // Purchases that cost at least 100.00 each; bills are planned above already.
            if (leaves_[l].spending->billDay == 0 && leaves_[l].spending->low >= 100)
                occasional.push_back(int(l));
        }
        // Runs while the monthly items are fewer than requested. The test for an empty list
        // prevents an endless loop and a pick from nothing.
        while (int(entries.size()) < options_.plannedEntries && !occasional.empty()) {
            const int leaf = pick(occasional);
            entries.push_back(
                {dayBetween(from, to), leaf, Income::MainJob,
                 RoundUp(amount(leaves_[std::size_t(leaf)].spending->low, leaves_[std::size_t(leaf)].spending->high),
                         1000)});
        }
        // The household has planned the coming weeks first.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PlannedEntry& a, const PlannedEntry& b) { return a.date < b.date; });
        // Cut after sorting, so the items furthest ahead are dropped. A negative request counts as
        // 0.
        entries.resize(std::min(entries.size(), std::size_t(std::max(options_.plannedEntries, 0))));
        for (const PlannedEntry& p : entries) {
            const bool income = p.leaf < 0;
            // Planned expenses are all set to the current account; which account really pays is
            // decided for done entries only. A purchase gets the fixed provider of its category
            // here, as a bill does.
            const bool ok =
                income ? insertEntry("zaplanowane", p.date, true, QString::fromLatin1(PlanOf(p.income).category),
                                     p.amount, incomeNote(p.income, p.date), account(PlanOf(p.income).account).id,
                                     incomeCounterparty(p.income))
                       : insertEntry("zaplanowane", p.date, false, leaves_[std::size_t(p.leaf)].code, p.amount,
                                     expenseNote(*leaves_[std::size_t(p.leaf)].spending, p.date),
                                     account(Role::Current).id, provider_[p.leaf]);
            if (!ok)
                return false;
            ++counts.plannedEntries;
        }

        struct PlannedTransfer {
            QDate date;
            Role to;
            Cents amount;
            const char* note;
        };
        std::vector<PlannedTransfer> transfers;
        // Rounded up to a whole 100.00 and at least that much, also when nothing was saved during
        // the simulation.
        const Cents saving = std::max<Cents>(10000, RoundUp(lastSaving_, 10000));
        for (const QDate& month : MonthsBetween(from, to)) {
            // An instalment is limited to what the simulation left owing, so a paid-off loan gives
            // 0 and is dropped below. The card repayment is a third of the limit: 1,000.00 for a
            // limit of 3,000.00. Savings go to a deposit in odd months and to the savings account
            // in even ones.
            const PlannedTransfer monthly[] = {
                {DayOfMonth(month, 15), Role::Mortgage,
                 std::min(instalment(Role::Mortgage), -account(Role::Mortgage).balance), "Mortgage instalment"},
                {DayOfMonth(month, 15), Role::CarLoan,
                 std::min(instalment(Role::CarLoan), -account(Role::CarLoan).balance), "Car loan instalment"},
                {DayOfMonth(month, 25), Role::Visa, RoundUp(-account(Role::Visa).floor / 3, 10000), "Card repayment"},
                {DayOfMonth(month, 28), month.month() % 2 ? Role::Deposit : Role::Savings, saving, "Savings"},
            };
            for (const PlannedTransfer& t : monthly) {
                if (t.date >= from && t.date <= to && t.amount > 0)
                    transfers.push_back(t);
            }
        }
        // The saving is above 0 and the list grows with every pass, so the requested number is
        // reached.
        while (int(transfers.size()) < options_.plannedTransfers)
            transfers.push_back({dayBetween(from, to), Role::Deposit, saving, "Savings"});
        std::stable_sort(transfers.begin(), transfers.end(),
                         [](const PlannedTransfer& a, const PlannedTransfer& b) { return a.date < b.date; });
        transfers.resize(std::min(transfers.size(), std::size_t(std::max(options_.plannedTransfers, 0))));
        // The balances are left alone here: a planned transfer has not happened yet.
        for (const PlannedTransfer& p : transfers) {
            if (!insertTransfer("zaplanowanewewnetrzne", p.date, p.amount, QString::fromUtf8(p.note),
                                account(Role::Current).id, account(p.to).id))
                return false;
            ++counts.plannedTransfers;
        }
        return true;
    }

    struct TreeRow {
        QString code;
        QString parent;
        QString name;
    };

    Database& db_;
    const GeneratorOptions& options_;
    // The only source of chance. With the same seed and options the same draws follow, as long as
    // their order in the code is kept.
    std::mt19937 random_;
    QDate first_;
    // The first day of each month. monthSpending_ and the monthly sums in planIncomes use the same
    // index.
    std::vector<QDate> months_;
    std::vector<TreeRow> expenseTree_;
    std::vector<Leaf> leaves_;
    // Set by planExpenses and read by planIncomes, which therefore has to run after it.
    int incomeCount_ = 0;
    std::vector<ExpenseEvent> expenses_;
    // Bills of the last days, kept out of the simulation and written by addPlanned.
    std::vector<ExpenseEvent> overdueBills_;
    std::vector<IncomeEvent> incomes_;
    std::vector<TransferEvent> transfers_;
    std::vector<Cents> monthSpending_;
    Cents outgoings_ = 0;  // a month's average spending
    Cents walletTarget_ = 0;
    Cents onlineTarget_ = 0;
    Cents mealVouchers_ = 0;
    std::vector<Account> accounts_;
    std::map<int, std::vector<qint64>> byTrade_;
    // From the leaf's index to the counterparty that is paid for it; 0 when its trade has none.
    std::map<int, qint64> provider_;
    std::map<int, Cents> lastBill_;
    std::map<Income, Cents> lastIncome_;
    Cents lastSaving_ = 0;
    std::map<int, int> invoiceNumber_;
};

}  // namespace

namespace {

// A new data file at path with the generated household, committed and closed.
QString fillGeneratedFile(const QString& path, const GeneratorOptions& options, GeneratedCounts* counts)
{
    // The file is built and opened again with the same password, so it is fetched once.
    const QString password = DataFilePassword();
    // BuildDataFile creates the file with its tables and shipped rows, among them the wizard's
    // categories that Generator reads.
    QString error = BuildDataFile(QStringLiteral(BRIVNA_DATA_SOURCE_DIR), path, password);
    if (!error.isEmpty())
        return error;
    std::unique_ptr<Database> db = Database::open(path, password, &error);
    if (!db)
        return error;
    GeneratedCounts written;
    // All generated rows are written in one transaction, and commit is reached only when run
    // reports no error. It is declared after the database, so it ends before the connection
    // closes.
    Transaction transaction(*db);
    error = Generator(*db, options).run(written);
    if (error.isEmpty() && !transaction.commit())
        error = db->lastError();
    if (!error.isEmpty())
        return error;
    // The caller may pass null when the counts are not wanted. They are filled in after the
    // commit, so a failed run leaves the caller's counts untouched.
    if (counts)
        *counts = written;
    return {};
}

}  // namespace

QString GenerateDataFile(const QString& target, const GeneratorOptions& options, GeneratedCounts* counts)
{
    if (QFileInfo::exists(target))
        return QStringLiteral("%1 exists already").arg(target);
    // Filled under a temporary name and renamed when complete: a run that is
    // stopped leaves nothing under the target's name.
    const QString partial = target + QStringLiteral(".generating");
    // A run that was stopped may have left this file behind, and BuildDataFile refuses to write
    // over an existing one.
    QFile::remove(partial);
    // The connection is local to that function and closed when it returns; some platforms do not
    // rename a file that is still open.
    const QString error = fillGeneratedFile(partial, options, counts);
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    // QFile::rename does not replace an existing file: if the target has appeared in the meantime,
    // it is kept and the generated file is removed.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return QStringLiteral("cannot move the new data file into place at %1").arg(target);
    }
    return {};
}

}  // namespace brivna
