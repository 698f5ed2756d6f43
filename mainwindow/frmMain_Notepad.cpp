// The notepad in the bottom panel.
#include "frmMain.h"

namespace brivna {

void frmMain::cmdNotatnik_Click(int) {}
void frmMain::MainSaveNotepad() {}

}  // namespace brivna
