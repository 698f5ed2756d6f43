#pragma once

namespace brivna {

// Registers the categories windows: the category browser, the category and
// limit dialogs, and the savings window.
void RegisterCategoriesForms();

}  // namespace brivna
