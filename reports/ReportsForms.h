#pragma once
// The report windows into the form registry.

namespace brivna {

void RegisterReportsForms();

}  // namespace brivna
