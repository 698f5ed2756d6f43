// Devededu's repair on copies of the generated files: of the sound file (the
// engine's check alone), and of the file with one leaf page of the entries
// zeroed (the first, or the one in the middle), which rebuilds the whole
// file from what can be read. The copy is
// made anew, outside the timing, before each repair. And its restore of the
// generated file, an archive as Devededu makes them, over such a copy; its
// archive of such a copy into a new file, and its compaction of one.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "bench/BenchData.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace brivna {
namespace {

// Answers every question Yes and keeps every message to itself.
class SilentConversation : public Conversation {
public:
    bool ask(const QString&, const QString&, MessageIcon) override { return true; }
    void tell(const QString&, const QString&, MessageIcon) override {}
    void fail(const QString& text, const QString&, MessageIcon) override { failure = text; }
    QString chooseFile(const QString&, const QString&, FileChoice) override { return chosen; }
    QString chosen;
    QString failure;
};

// Which leaf page of the entries a benchmark zeroes: none, the first or the one in the middle.
enum class ZeroedLeaf { None, First, Middle };

// That leaf page, found through the engine's dbstat table.
qint64 EntriesLeaf(Database& db, ZeroedLeaf which)
{
    const qint64 leaves =
        which == ZeroedLeaf::Middle
            ? db.scalar("SELECT COUNT(*) FROM dbstat WHERE name='transakcje' AND pagetype='leaf'").toLongLong()
            : 0;
    return db
        .scalar({"SELECT pageno FROM dbstat WHERE name='transakcje' AND pagetype='leaf' ORDER BY path LIMIT 1 OFFSET ?",
                 {leaves / 2}})
        .toLongLong();
}

bool ZeroPage(const QString& file, qint64 page, int pageSize)
{
    QFile data(file);
    return data.open(QIODevice::ReadWrite) && data.seek((page - 1) * pageSize)
           && data.write(QByteArray(pageSize, '\0')) == pageSize;
}

// Runs a command of Devededu in a program folder of its own, over a fresh
// copy of the generated file of `size` before each run (`damage`, where
// given, then changes the copy). The file dialogs choose the generated
// file, or `chosen` where given (gone before each run).
template <typename Command>
void RunOnCopies(benchmark::State& state, bench::DataSize size, const std::function<bool()>& damage,
                 const Command& command, const QString& chosen = {})
{
    if (!bench::UseGeneratedDataFile(size)) {
        state.SkipWithError("no data file");
        return;
    }
    const QString original = DataFilePath();
    const QString originalFolder = ProgramFolder();
    CloseDatabase();

    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("dane"));
    SetProgramFolder(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        QDir dane(DataFolder());
        for (const QString& name : dane.entryList(QDir::Files | QDir::Hidden))
            dane.remove(name);
        if (!chosen.isEmpty())
            QFile::remove(folder.filePath(chosen));
        if (!QFile::copy(original, DataFilePath()) || (damage && !damage())) {
            state.SkipWithError("cannot copy the data file");
            break;
        }
        state.ResumeTiming();
        SilentConversation conversation;
        conversation.chosen = chosen.isEmpty() ? original : folder.filePath(chosen);
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        if (!command(commands)) {
            state.SkipWithError(qPrintable(conversation.failure));
            break;
        }
    }
    SetProgramFolder(originalFolder);
}

void BM_Repair(benchmark::State& state, bench::DataSize size, ZeroedLeaf zeroed)
{
    std::function<bool()> zeroLeaf;
    if (zeroed != ZeroedLeaf::None && bench::UseGeneratedDataFile(size)) {
        Database& generated = *SharedDatabase();
        const qint64 leaf = EntriesLeaf(generated, zeroed);
        const int pageSize = generated.scalar("PRAGMA page_size").toInt();
        zeroLeaf = [=] { return ZeroPage(DataFilePath(), leaf, pageSize); };
    }
    RunOnCopies(state, size, zeroLeaf, [](DataFileCommands& commands) { return commands.Repair(); });
}

void BM_Restore(benchmark::State& state, bench::DataSize size)
{
    RunOnCopies(state, size, {}, [](DataFileCommands& commands) { return commands.Restore(); });
}
// Archive into a new file beside the program folder, and compaction: each
// checks the data file before it copies or rewrites it.
void BM_Archive(benchmark::State& state, bench::DataSize size)
{
    // The folder an archive went to is remembered: the setting is put back.
    const QVariant lastFolder = QSettings().value(ArchiveFolderSetting);
    RunOnCopies(
        state, size, {}, [](DataFileCommands& commands) { return commands.Archive(); }, QStringLiteral("archive.fns"));
    if (lastFolder.isValid())
        QSettings().setValue(ArchiveFolderSetting, lastFolder);
    else
        QSettings().remove(ArchiveFolderSetting);
}

void BM_Compact(benchmark::State& state, bench::DataSize size)
{
    RunOnCopies(state, size, {}, [](DataFileCommands& commands) { return commands.Compact(); });
}
BENCHMARK_CAPTURE(BM_Repair, sound / 100k, bench::DataSize::Entries100k, ZeroedLeaf::None)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Repair, leaf_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Repair, middle_leaf_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::Middle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Repair, sound / 1M, bench::DataSize::Entries1M, ZeroedLeaf::None)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Repair, leaf_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Repair, middle_leaf_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::Middle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Restore, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Restore, 1M, bench::DataSize::Entries1M)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Archive, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Archive, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Compact, 100k, bench::DataSize::Entries100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Compact, 1M, bench::DataSize::Entries1M)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brivna
