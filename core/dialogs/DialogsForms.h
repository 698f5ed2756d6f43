#pragma once
// The windows of the core folder, registered with the form registry by name.

namespace brivna {

// Registers the factories of the core windows (message box, password and
// splash windows, calculators, date dialogs). The program calls it at start.
void RegisterDialogsForms();

}  // namespace brivna
