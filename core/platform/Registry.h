#pragma once
// Small string values kept by key path and value name, as the Windows
// registry keeps them: the registry itself on Windows, an INI file elsewhere.

#include <QString>

namespace brivna {

enum class RegistryRoot { CurrentUser, LocalMachine };

// The value's text; "" when the key or the value does not exist.
QString RegQueryString(RegistryRoot root, const QString& keyPath, const QString& valueName);
// Writes the value, creating the key when needed; false when it could not be written.
bool RegSetString(RegistryRoot root, const QString& keyPath, const QString& valueName, const QString& text);
void RegDeleteNamedValue(RegistryRoot root, const QString& keyPath, const QString& valueName);

// Whether the program may write the user's own settings: writes a test value
// under "Software\BrivnaTest", reads it back and deletes it again. Auto-start
// is set per user, so this asks for no administrator rights. The
// Configuration window does not ask this first: it learns that auto-start
// could not be written from the write itself (SetAutoStart), which also
// covers the desktop entries used outside Windows, where this test writes
// only an INI file nothing else reads.
bool CanWriteRegistry();

}  // namespace brivna
