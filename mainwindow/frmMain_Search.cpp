// The free-text search over done incomes and expenses.
#include "frmMain.h"

namespace brivna {

void frmMain::cmdSzukaj_Click() {}
void frmMain::txtSzukaj_GotFocus() {}

}  // namespace brivna
