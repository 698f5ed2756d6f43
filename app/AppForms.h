#pragma once
// Every folder's windows, registered with the form registry at start.

namespace brivna {

void RegisterAllForms();

}  // namespace brivna
