/*
 * Reads, writes and removes single text values through QSettings. Each operation opens its own
 * store with openKey, adds the key's prefix to the value's name and lets the store go on return;
 * CanWriteRegistry runs all three in turn as a trial.
 */
#include "core/platform/Registry.h"

#include <QSettings>

#include <memory>

namespace brivna {

namespace {

// The settings store of a key. On Windows the key path is a registry path
// under its root; elsewhere each root is one INI file and the key path a group.
struct RegistryKey {
    std::unique_ptr<QSettings> settings;
    QString prefix;
};

// QSettings separates groups with "/", so the backslashes are turned. Outside Windows, value
// Brivna of Software\BrivnaTest becomes Software/BrivnaTest/Brivna; on Windows the path is in the
// store itself and the prefix stays empty.
RegistryKey openKey(RegistryRoot root, const QString& keyPath)
{
    QString path = keyPath;
    path.replace(u'\\', u'/');
#ifdef Q_OS_WIN
    const QString rootName =
        root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
    return {std::make_unique<QSettings>(rootName + u'/' + path, QSettings::NativeFormat), QString()};
#else
    const QSettings::Scope scope = root == RegistryRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    return {
        std::make_unique<QSettings>(QSettings::IniFormat, scope, QStringLiteral("Brivna"), QStringLiteral("registry")),
        path + u'/'};
#endif
}

const QString TestKey = QStringLiteral("Software\\BrivnaTest");
const QString TestValueName = QStringLiteral("Brivna");
const QString TestData = QStringLiteral("TestPisaniaDoRejestru");

}  // namespace

QString RegQueryString(RegistryRoot root, const QString& keyPath, const QString& valueName)
{
    const RegistryKey key = openKey(root, keyPath);
    // A missing value reads as an empty string, just like a stored empty one.
    return key.settings->value(key.prefix + valueName).toString();
}

bool RegSetString(RegistryRoot root, const QString& keyPath, const QString& valueName, const QString& text)
{
    const RegistryKey key = openKey(root, keyPath);
    key.settings->setValue(key.prefix + valueName, text);
    // setValue may only change memory; a failed write shows in the status after sync.
    key.settings->sync();
    return key.settings->status() == QSettings::NoError;
}

void RegDeleteNamedValue(RegistryRoot root, const QString& keyPath, const QString& valueName)
{
    const RegistryKey key = openKey(root, keyPath);
    key.settings->remove(key.prefix + valueName);
    key.settings->sync();
}

// A write that reports success is still read back and compared before the trial value is removed.
bool CanWriteRegistry()
{
    const RegistryRoot root = RegistryRoot::CurrentUser;
    if (!RegSetString(root, TestKey, TestValueName, TestData))
        return false;
    if (RegQueryString(root, TestKey, TestValueName) != TestData)
        return false;
    RegDeleteNamedValue(root, TestKey, TestValueName);
    return true;
}

}  // namespace brivna
