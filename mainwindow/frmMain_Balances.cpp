// Balances per account kind, the month's totals and the chart.
#include "frmMain.h"

namespace brivna {

void frmMain::StanKont() {}
void frmMain::MainAccumulateBalances(const SqlCondition&) {}
void frmMain::MainDrawChart() {}
void frmMain::cmdWykres_Click(int) {}
void frmMain::chartMain_Click() {}
void frmMain::chartMain_DblClick() {}

}  // namespace brivna
