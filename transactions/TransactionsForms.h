#pragma once

namespace brivna {

// Registers the entry windows (editors, lists, receipt, templates) by name.
void RegisterTransactionsForms();

}  // namespace brivna
