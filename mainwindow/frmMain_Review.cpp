// The scrolling review of due planned items.
#include "frmMain.h"

namespace brivna {

void frmMain::MainBuildReminderText() {}
QString frmMain::MainQuoteIfNotEmpty(const QString&) { return {}; }
void frmMain::tmrPoradaDnia_Timer() {}
void frmMain::cmdPorada_Click(int) {}

}  // namespace brivna
