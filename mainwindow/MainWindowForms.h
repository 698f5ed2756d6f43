#pragma once
// Registers the windows of the main-window folder with the form registry.

namespace brivna {

void RegisterMainWindowForms();

}  // namespace brivna
