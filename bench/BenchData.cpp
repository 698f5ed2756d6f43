/*
 * Gives the benchmarks a connected data file of the chosen size and reads the processor time used
 * so far. A generated file is kept on disk with a stamp of what it was made from, and is reused
 * while the stamp matches. Changing size closes the database, prepares the file, points the
 * program folder at it, upgrades its schema and connects.
 */
#include "bench/BenchData.h"

#include "core/data/Database.h"
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"
#include "data/DataGenerator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace brivna::bench {

namespace {

// The larger size has ten times the entries and transfers; the planned items and counterparties
// stay the same.
GeneratorOptions optionsFor(DataSize size)
{
    GeneratorOptions options;
    options.entries = 100000;
    options.transfers = 10000;
    options.plannedEntries = 400;
    options.plannedTransfers = 100;
    options.counterparties = 300;
    if (size == DataSize::Entries1M) {
        options.entries = 1000000;
        options.transfers = 100000;
    }
    return options;
}

// What a cached file was made from: the generator and its options, the schema
// of a new file and the category set the generator takes. A different stamp
// makes the file anew.
QByteArray stampOf(const GeneratorOptions& options)
{
    QCryptographicHash shipped(QCryptographicHash::Sha256);
    for (const char* name : {"/schema.sql", "/kreatorkategorie.tsv"}) {
        QFile file(QStringLiteral(BRIVNA_DATA_SOURCE_DIR) + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            shipped.addData(file.readAll());
    }
    // Each arg() fills the lowest-numbered placeholder left, so the calls must keep the order of
    // the numbers; %10 is read as ten, not as %1 and a zero.
    return QStringLiteral(
               "generator %1, %2 %3 years, %4 entries, %5 transfers, %6 planned entries, "
               "%7 planned transfers, %8 counterparties, seed %9, shipped data %10\n")
        .arg(GeneratorVersion)
        .arg(options.lastDay.toString(Qt::ISODate))
        .arg(options.years)
        .arg(options.entries)
        .arg(options.transfers)
        .arg(options.plannedEntries)
        .arg(options.plannedTransfers)
        .arg(options.counterparties)
        .arg(options.seed)
        .arg(QString::fromLatin1(shipped.result().toHex()))
        .toUtf8();
}

// The program folder of a size's file, its file generated when the cached one
// is missing or was made from other options.
QString preparedFolder(DataSize size)
{
    const QString folder =
        QStringLiteral(BRIVNA_BENCH_DATA_DIR) + QLatin1String(size == DataSize::Entries1M ? "/1M" : "/100k");
    const GeneratorOptions options = optionsFor(size);
    const QByteArray stamp = stampOf(options);
    QFile stampFile(QDir(folder).filePath(QStringLiteral("stamp")));
    const QString file = QDir(folder).filePath(QStringLiteral("dane/fendro.fns"));
    if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp && QFile::exists(file))
        return folder;
    stampFile.close();

    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    // The stamp goes first and is written back only after the generator succeeds, so an
    // interrupted run leaves no stamp vouching for a half-made file.
    QFile::remove(stampFile.fileName());
    QFile::remove(file);
    const QString error = GenerateDataFile(file, options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot generate the data file: %s\n", qPrintable(error));
        return {};
    }
    if (!stampFile.open(QIODevice::WriteOnly) || stampFile.write(stamp) != stamp.size())
        std::fprintf(stderr, "cannot write %s: the file will be made anew next time\n",
                     qPrintable(stampFile.fileName()));
    return folder;
}

}  // namespace

// User plus system time of the whole process, all threads together; callers need the difference of
// two readings to time a piece of work.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool UseGeneratedDataFile(DataSize size)
{
    static std::optional<DataSize> connected;
    if (connected == size)
        return ConnectDatabase();
    // Forgotten before anything can fail, so that after a failure the next call prepares the file
    // again instead of taking the shortcut above.
    connected.reset();
    CloseDatabase();
    const QString folder = preparedFolder(size);
    if (folder.isEmpty())
        return false;
    SetProgramFolder(folder);
    if (!UpgradeSchemaAndLoadFormats() || !ConnectDatabase())
        return false;
    LoadSetup();
    connected = size;
    return true;
}

}  // namespace brivna::bench
