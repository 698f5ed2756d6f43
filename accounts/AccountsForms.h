#pragma once
// Registers the windows of the accounts folder with the form registry.

namespace brivna {

void RegisterAccountsForms();

}  // namespace brivna
