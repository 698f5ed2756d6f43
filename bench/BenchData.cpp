#include "bench/BenchData.h"

#include "bench/DataGenerator.h"
#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace brivna::bench {

bool UseGeneratedDataFile()
{
    static QTemporaryDir folder;
    static const bool ready = [] {
        if (!folder.isValid())
            return false;
        SetProgramFolder(folder.path());
        const QString error = GenerateDataFile(DataFilePath());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "cannot generate the data file: %s\n", qPrintable(error));
            return false;
        }
        UpgradeSchemaAndLoadFormats();
        if (!ConnectDatabase())
            return false;
        LoadSetup();
        return true;
    }();
    return ready && ConnectDatabase();
}

}  // namespace brivna::bench
