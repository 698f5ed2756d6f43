// Test processes run side by side: each has a home, a settings store and a
// runtime folder of its own, so nothing one writes is seen by another.
#include "tests/support/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using namespace brivna::test;

const QString ProbeKey = QStringLiteral("Isolation/Probe");

// Every settings format and scope the program or a test may open.
std::vector<std::unique_ptr<QSettings>> EverySettingsStore()
{
    std::vector<std::unique_ptr<QSettings>> stores;
    stores.push_back(std::make_unique<QSettings>());
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            stores.push_back(
                std::make_unique<QSettings>(format, scope, QStringLiteral("Brivna"), QStringLiteral("registry")));
    return stores;
}

bool IsPrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    return folder.isDir()
           && (folder.permissions()
               & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                  | QFile::ExeOther))
                  == QFile::Permissions();
}

}  // namespace

TEST(TestIsolationTest, SettingsAndRuntimeFolderLieInAFolderOfTheProcesssOwn)
{
    const QString home = QDir::homePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_TRUE(IsPrivateFolder(runtime));
    // Home and runtime folder share the private folder that goes with the process.
    EXPECT_EQ(QFileInfo(home).dir(), QFileInfo(runtime).dir());
    EXPECT_TRUE(IsPrivateFolder(QFileInfo(home).absolutePath()));
    for (const auto& store : EverySettingsStore())
        EXPECT_TRUE(QFileInfo(store->fileName()).absoluteFilePath().startsWith(home + u'/'))
            << store->fileName().toStdString();
}

// A fresh process sees no value of another: this one writes into every store,
// then runs its own executable for the test below, which must find none.
TEST(TestIsolationTest, AProcessBesideThisOneSeesNoneOfItsSettings)
{
    for (const auto& store : EverySettingsStore()) {
        store->setValue(ProbeKey, QStringLiteral("written by the first process"));
        store->sync();
    }
    // The child runs its one test whichever shard of a split run this is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    const ProgramRun child =
        RunProgram(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=TestIsolationTest.AFreshProcessHasNoSettings")}, environment);
    EXPECT_EQ(child.status, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.out.toStdString();
    const auto stores = EverySettingsStore();  // some share a file: read them all before removing
    for (const auto& store : stores)
        EXPECT_EQ(store->value(ProbeKey).toString(), QStringLiteral("written by the first process"));
    for (const auto& store : stores)
        store->remove(ProbeKey);
}

TEST(TestIsolationTest, AFreshProcessHasNoSettings)
{
    for (const auto& store : EverySettingsStore()) {
        EXPECT_FALSE(store->contains(ProbeKey)) << store->fileName().toStdString();
        store->setValue(ProbeKey, QStringLiteral("written by the second process"));
        store->sync();
        store->remove(ProbeKey);
    }
}
