// Starting over: all bookkeeping data goes and the wizard sets the program up again.
#include "frmMain.h"

namespace brivna {

void frmMain::mnuKreator_Click() {}

}  // namespace brivna
