#pragma once

namespace brivna {

// Registers the settings windows: user data, colours, auto-start, About and the basic help page.
void RegisterSettingsForms();

}  // namespace brivna
