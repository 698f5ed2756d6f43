/*
 * Writes the accounts report: totals for the chosen scope, then, depending on that scope, a
 * section of accounts for one kind or for each of six. BuildReport queries the figures once into
 * accounts_, and totals and rows are both drawn from that list, so they agree. PrintAccountRow
 * writes every line of figures and, in a detailed report, has the account's entries listed under
 * it through the shared DetailList.
 */
#include "reports/frmRaport.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/ui/FormNames.h"

#include <QLabel>

namespace brivna {

frmRaport::frmRaport(QWidget* parent) :
    ReportWindow(FormNames::frmRaport, {.designTitle = "Raport kont", .lineWidthAtLoad = 96}, parent)
{}

// Kind 0 matches every account, which gives the grand total.
AccountFigures frmRaport::SumOfKind(int kind) const
{
    AccountFigures sum;
    for (const AccountReportRow& account : accounts_) {
        if (kind == 0 || account.kind == kind)
            sum += account.figures;
    }
    return sum;
}

void frmRaport::BuildReport()
{
    HandOver.Report.ReportState.LineWidth = 96;
    // Scope, account and detail switch are copied before NextRecord first lets the event loop run,
    // so a later change in HandOver cannot mix two scopes in one report.
    const QString scope = HandOver.Report.ReportState.AccountsMode;
    const AccountRecord account = HandOver.Picked.CurrentAccount;
    detailed_ = HandOver.Report.ReportState.Detailed;
    Database* db = SharedDatabase();
    accounts_ = db ? QueryAccountFigures(*db, period().First, period().Last) : std::vector<AccountReportRow>{};

    Naglowek();
    // The figures are already read here, so damage met by the query is told above the totals.
    WriteIncompleteNotice();
    const QChar scopeCode = scope.isEmpty() ? QChar() : scope.front();
    // The last character holds the kind: "r3" gives 3. It is used for the scope r only.
    const int kindOfScope = scope.right(1).toInt();
    if (scopeCode == u'R') {
        PrintAccountRow(GetText(key(8)), 0, 0, SumOfKind(0));
    } else if (scopeCode == u'r') {
        PrintAccountRow(AccountKindName(kindOfScope), 0, 0, SumOfKind(kindOfScope));
    } else if (scopeCode == u'q') {
        // An account missing from the query keeps these default figures.
        AccountFigures figures;
        for (const AccountReportRow& row : accounts_) {
            if (row.id == account.Id)
                figures = row.figures;
        }
        PrintAccountRow(account.Name, 0, account.Id, figures);
    }
    WriteNewLines(box(), 1);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, true);

    if (scopeCode == u'R') {
        for (int kind = 1; kind <= 6; ++kind) {
            lblCzekac->setText(GetText(key(22)) + u' ' + AccountKindName(kind));
            PrintAccountRow(AccountKindName(kind), 1, 0, SumOfKind(kind));
            PrintAccountSection(kind);
        }
    } else if (scopeCode == u'r') {
        PrintAccountSection(kindOfScope);
    }
    FinishReport();
}

void frmRaport::PrintAccountSection(int kind)
{
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
    std::vector<const AccountReportRow*> ofKind;
    for (const AccountReportRow& row : accounts_) {
        if (row.kind == kind)
            ofKind.push_back(&row);
    }
    // The bar starts anew for each section, hence the count beforehand. The pointers stay good as
    // long as accounts_ is not changed during the loop.
    StartProgress(qsizetype(ofKind.size()));
    qsizetype number = 0;
    for (const AccountReportRow* row : ofKind) {
        // After Abort the closing rule still follows, and later sections stop at their first
        // record: their totals are written, their accounts are not.
        if (!NextRecord(++number))
            break;
        PrintAccountRow(row->name, 3, row->id, row->figures);
    }
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

// The indent comes out of the title cell, so the amounts stay in line: 3 + 16 or 0 + 19 columns,
// then seven of 11, make the line width of 96.
void frmRaport::PrintAccountRow(const QString& title, int indent, qint64 accountId, const AccountFigures& figures)
{
    WriteCell(box(), QString(), indent);
    WriteCell(box(), LeftWhole(title, 16), 19 - indent);
    for (const Cents amount : {figures.end(), figures.start(), figures.income, figures.expense, figures.transfersIn,
                               figures.transfersOut, figures.change()})
        WriteCell(box(), AmountText(amount), -11);
    WriteNewLines(box(), 1);
    // Totals pass 0 as accountId and so never get a list of entries.
    if (accountId >= 1 && detailed_) {
        HandOver.Report.DetailList.Entries =
            WithinPeriod(EntryListFilter{.Account = AccountScope::account(accountId)}, period());
        HandOver.Report.DetailList.ShowDate = HandOver.Report.DetailList.ShowIncome =
            HandOver.Report.DetailList.ShowExpense = true;
        HandOver.Report.DetailList.ShowCategory = HandOver.Report.DetailList.ShowCounterparty = true;
        HandOver.Report.DetailList.ShowDescription = HandOver.Report.DetailList.ShowAccount = false;
        WriteTransactionDetails(box(), GetText(key(23)) + u' ' + title, 8);
    }
}

void frmRaport::Naglowek()
{
    WriteTitle(1);
    WriteCell(box(), QString(), 23);
    WriteCaptions(9, {10, 11});
    WriteCell(box(), QString(), 9);
    WriteCell(box(), QString(), 11);
    WriteCaptions(11, {11, 9});
    WriteCell(box(), QString(), 9);
    WriteNewLines(box(), 1);
    // Eight captions, texts 14 to 21, whose widths add up to 95 and so stay within the rule of 96.
    WriteCaptions(14, {22, 12, 9, 13, 8, 13, 11, 7});
    WriteNewLines(box(), 1);
    WriteRule(box(), HandOver.Report.ReportState.LineWidth, false);
}

}  // namespace brivna
