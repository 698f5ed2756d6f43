#pragma once
// The windows of the online questions, registered with the form registry.

namespace brivna {

void RegisterQuestionsForms();

}  // namespace brivna
