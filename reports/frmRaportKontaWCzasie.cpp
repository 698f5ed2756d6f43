#include "reports/frmRaportKontaWCzasie.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/ui/FormNames.h"

#include <QLabel>

namespace brivna {

frmRaportKontaWCzasie::frmRaportKontaWCzasie(QWidget* parent) :
    ReportWindow(FormNames::frmRaportKontaWCzasie, {.designTitle = "Drukuj", .lineWidthAtLoad = 92}, parent)
{}

MonthlyCents frmRaportKontaWCzasie::SumOfKind(int kind) const
{
    MonthlyCents sum(months_.size(), 0);
    for (const AccountMonthsRow& account : accounts_) {
        if (kind == 0 || account.kind == kind) {
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += account.balances[i];
        }
    }
    return sum;
}

void frmRaportKontaWCzasie::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 92;
    const QString scope = HandOver.Report.ReportState.AccountsMode;
    const AccountRecord account = HandOver.Picked.CurrentAccount;
    const QChar scopeCode = scope.isEmpty() ? QChar() : scope.front();
    const int kindOfScope = scope.right(1).toInt();
    // One kind's report takes its one turn of the event loop before it reads
    // or writes anything: Abort pressed by then leaves no header, rows or
    // footer, only the notice that the report was stopped.
    if (scopeCode == u'r' && !TakeTurn()) {
        WriteIncompleteNotice();
        return;
    }
    months_ = MonthsEndingWith(HandOver.Period.WorkingDate, 6);
    Database* db = SharedDatabase();
    accounts_ = db ? QueryAccountMonthEndBalances(*db, months_) : std::vector<AccountMonthsRow>{};

    Naglowek();
    WriteIncompleteNotice();
    if (scopeCode == u'R') {
        PrintAccountRow(GetText(key(8)), 0, SumOfKind(0));
    } else if (scopeCode == u'r') {
        PrintAccountRow(AccountKindName(kindOfScope), 0, SumOfKind(kindOfScope));
    } else if (scopeCode == u'q') {
        MonthlyCents balances(months_.size(), 0);
        for (const AccountMonthsRow& row : accounts_) {
            if (row.id == account.Id)
                balances = row.balances;
        }
        PrintAccountRow(account.Name, 0, balances);
    }
    WriteNewLines(box(), 1);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, true);
    if (scopeCode == u'R')
        ReportAccountKinds();
    else if (scopeCode == u'r')
        ReportAccountsOfKind(kindOfScope);
    FinishReport();
}

void frmRaportKontaWCzasie::Naglowek()
{
    WriteCell(box(), GetText(objectName()), 45, StyleBold);
    WriteNewLines(box(), 2);
    WriteMonthCaptions(box(), months_, GetText(key(10)), QStringLiteral(" "), 20, 12);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

// Each kind's row and its accounts; each kind takes a turn of the event
// loop, and Abort stops before the next kind.
void frmRaportKontaWCzasie::ReportAccountKinds()
{
    for (int kind = 1; kind <= 6; ++kind) {
        lblCzekac->setText(GetText(key(11)) + u' ' + AccountKindName(kind));
        if (!TakeTurn())
            return;
        PrintAccountRow(AccountKindName(kind), 2, SumOfKind(kind));
        ReportAccountsOfKind(kind);
    }
}

// The rows of the accounts of one kind between two rules, in the order of
// their ids, the bar counting them. A kind's accounts are never interrupted.
void frmRaportKontaWCzasie::ReportAccountsOfKind(int kind)
{
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
    std::vector<const AccountMonthsRow*> ofKind;
    for (const AccountMonthsRow& row : accounts_) {
        if (row.kind == kind)
            ofKind.push_back(&row);
    }
    StartProgress(qsizetype(ofKind.size()));
    qsizetype position = 0;
    for (const AccountMonthsRow* row : ofKind) {
        MoveProgress(++position);
        PrintAccountRow(row->name, 4, row->balances);
    }
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

void frmRaportKontaWCzasie::PrintAccountRow(const QString& name, int indent, const MonthlyCents& balances)
{
    WriteCell(box(), QString(), indent);
    WriteCell(box(), LeftWhole(name, 16), 20 - indent);
    WriteAmounts(box(), balances, 12);
    WriteNewLines(box(), 1);
}

}  // namespace brivna
