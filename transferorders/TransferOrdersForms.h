#pragma once

namespace brivna {

// Registers the transfer-order windows: the order editor and the sheet window.
void RegisterTransferOrdersForms();

}  // namespace brivna
