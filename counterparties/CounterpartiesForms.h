#pragma once

namespace brivna {

// The counterparty browser and the counterparty dialog, into the form registry.
void RegisterCounterpartiesForms();

}  // namespace brivna
