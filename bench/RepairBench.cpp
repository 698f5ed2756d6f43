// Devededu's repair on copies of the generated files: of the sound file (the
// engine's check alone), of the file with one leaf page of the entries
// zeroed (the first, the one in the middle or the last), which rebuilds the
// whole file from what can be read, and of the file whose entries' tree is
// lost above its leaves (the root page, or every interior page), where the
// leaves are found among all the file's pages. The copy is
// made anew, outside the timing, before each repair. And its restore of the
// generated file, an archive as Devededu makes them, over such a copy; its
// archive of such a copy into a new file, and its compaction of one.
//
// Each repair is measured twice: in this process, and as the user runs it,
// the built `devededu --repair` started as a program of its own in a program
// folder holding the copy, with its peak resident memory (peak_MB) and
// processor time (cpu_s), as brivna-measure (measure_main.cpp) tells them.
// The program run is the build's, or the one the
// environment variable BRIVNA_BENCH_DEVEDEDU names, to measure another
// build against it.
#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "bench/BenchData.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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

// Which pages of the entries' tree a benchmark zeroes: none, one leaf (the
// first, the one in the middle or the last), the root, or every interior page.
enum class ZeroedLeaf { None, First, Middle, Last, Root, Interiors };

// Those pages, found through the engine's dbstat table.
std::vector<qint64> EntriesPages(Database& db, ZeroedLeaf which)
{
    if (which == ZeroedLeaf::Root || which == ZeroedLeaf::Interiors) {
        std::vector<qint64> pages;
        for (Recordset rs = db.query("SELECT pageno FROM dbstat WHERE name='transakcje' AND pagetype='internal' "
                                     "ORDER BY path");
             !rs.isEof() && (pages.empty() || which == ZeroedLeaf::Interiors); rs.moveNext())
            pages.push_back(rs.value(0).toLongLong());
        return pages;
    }
    const qint64 leaves =
        db.scalar("SELECT COUNT(*) FROM dbstat WHERE name='transakcje' AND pagetype='leaf'").toLongLong();
    const qint64 offset = which == ZeroedLeaf::Middle ? leaves / 2 : which == ZeroedLeaf::Last ? leaves - 1 : 0;
    return {db.scalar({"SELECT pageno FROM dbstat WHERE name='transakcje' AND pagetype='leaf' ORDER BY path "
                       "LIMIT 1 OFFSET ?",
                       {offset}})
                .toLongLong()};
}

bool ZeroPage(const QString& file, qint64 page, int pageSize)
{
    QFile data(file);
    return data.open(QIODevice::ReadWrite) && data.seek((page - 1) * pageSize)
           && data.write(QByteArray(pageSize, '\0')) == pageSize;
}

// A program folder of its own, where a fresh copy of the generated file of
// `size` is made before each run (`damage`, where given, then changes the
// copy). The program folder is the benchmark's while it lives.
class CopiesOfDataFile {
public:
    CopiesOfDataFile(benchmark::State& state, bench::DataSize size) : state_(state)
    {
        if (!bench::UseGeneratedDataFile(size)) {
            state.SkipWithError("no data file");
            return;
        }
        original_ = DataFilePath();
        originalFolder_ = ProgramFolder();
        CloseDatabase();
        QDir(folder_.path()).mkpath(QStringLiteral("dane"));
        SetProgramFolder(folder_.path());
    }
    ~CopiesOfDataFile()
    {
        if (!originalFolder_.isEmpty())
            SetProgramFolder(originalFolder_);
    }
    bool isValid() const { return !original_.isEmpty(); }
    QString folder() const { return folder_.path(); }
    const QString& original() const { return original_; }

    // Makes the copy, outside the timing: the data folder holds only it and
    // the files named in `keep`.
    bool makeCopy(const std::function<bool()>& damage, const QStringList& keep = {})
    {
        state_.PauseTiming();
        QDir dane(DataFolder());
        for (const QString& name : dane.entryList(QDir::Files | QDir::Hidden)) {
            if (!keep.contains(name))
                dane.remove(name);
        }
        const bool made = QFile::copy(original_, DataFilePath()) && (!damage || damage());
        if (!made)
            state_.SkipWithError("cannot copy the data file");
        state_.ResumeTiming();
        return made;
    }

private:
    benchmark::State& state_;
    QTemporaryDir folder_;
    QString original_;
    QString originalFolder_;
};

// Runs a command of Devededu in this process on copies of the data file.
// The file dialogs choose the generated file, or `chosen` in the program
// folder where given (gone before each run).
template <typename Command>
void RunOnCopies(benchmark::State& state, bench::DataSize size, const std::function<bool()>& damage,
                 const Command& command, const QString& chosen = {})
{
    CopiesOfDataFile copies(state, size);
    if (!copies.isValid())
        return;
    const QString chosenPath = chosen.isEmpty() ? copies.original() : QDir(copies.folder()).filePath(chosen);
    const auto prepare = [&] {
        return (chosen.isEmpty() || !QFile::exists(chosenPath) || QFile::remove(chosenPath)) && (!damage || damage());
    };
    double processorTime = 0;
    for (auto _ : state) {
        if (!copies.makeCopy(prepare))
            break;
        SilentConversation conversation;
        conversation.chosen = chosenPath;
        DataFileCommands commands(conversation, DevededuTextsFor(2));
        const double before = bench::ProcessorSeconds();
        if (!command(commands)) {
            state.SkipWithError(qPrintable(conversation.failure));
            break;
        }
        processorTime += bench::ProcessorSeconds() - before;
    }
    // The processor time of all the process's threads for each run.
    state.counters["cpu_s"] = benchmark::Counter(processorTime, benchmark::Counter::kAvgIterations);
}

// The Devededu program the benchmarks start.
QString DevededuProgram()
{
    const QByteArray chosen = qgetenv("BRIVNA_BENCH_DEVEDEDU");
    return chosen.isEmpty() ? QStringLiteral(BRIVNA_DEVEDEDU) : QString::fromLocal8Bit(chosen);
}

// What a run of a program took: its peak resident memory in kilobytes and
// its processor time in seconds.
struct ProgramRun {
    long peakKilobytes = 0;
    double processorSeconds = 0;
};

// Runs `program` with `argument` through brivna-measure, which writes its
// figures to the file `figures`, and waits for it to end; nothing when it
// could not be started or failed.
std::optional<ProgramRun> RunProgram(const QString& program, const char* argument, const QString& figures)
{
    const QByteArray measure = QByteArrayLiteral(BRIVNA_MEASURE);
    const QByteArray path = QFile::encodeName(program);
    const QByteArray figuresPath = QFile::encodeName(figures);
    char* const argv[] = {const_cast<char*>(measure.constData()), const_cast<char*>(figuresPath.constData()),
                          const_cast<char*>(path.constData()), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, measure.constData(), nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    QFile file(figures);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    return ProgramRun{fields[0].toLong(), fields[1].toDouble()};
}

// Runs `devededu --repair` as a program of its own on copies of the data
// file, the program copied into the data folder, where it finds the file.
void RunProgramOnCopies(benchmark::State& state, bench::DataSize size, const std::function<bool()>& damage)
{
    CopiesOfDataFile copies(state, size);
    if (!copies.isValid())
        return;
    const QString program = QDir(DataFolder()).filePath(QStringLiteral("devededu"));
    if (!QFile::copy(DevededuProgram(), program)) {
        state.SkipWithError("cannot copy the devededu program");
        return;
    }
    const QString figures = QDir(copies.folder()).filePath(QStringLiteral("figures"));
    long peak = 0;
    double processorTime = 0;
    for (auto _ : state) {
        if (!copies.makeCopy(damage, {QStringLiteral("devededu")}))
            break;
        const std::optional<ProgramRun> run = RunProgram(program, "--repair", figures);
        if (!run) {
            state.SkipWithError("devededu --repair failed");
            break;
        }
        peak = std::max(peak, run->peakKilobytes);
        processorTime += run->processorSeconds;
    }
    // Its peak memory, and the processor time of all its threads for each run.
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["cpu_s"] = benchmark::Counter(processorTime, benchmark::Counter::kAvgIterations);
}

// What zeroes those pages of a copy of the generated file of `size`; nothing for none.
std::function<bool()> zeroedLeaf(bench::DataSize size, ZeroedLeaf zeroed)
{
    if (zeroed == ZeroedLeaf::None || !bench::UseGeneratedDataFile(size))
        return {};
    Database& generated = *SharedDatabase();
    const std::vector<qint64> pages = EntriesPages(generated, zeroed);
    const int pageSize = generated.scalar("PRAGMA page_size").toInt();
    return [=] {
        return std::all_of(pages.begin(), pages.end(),
                           [&](qint64 page) { return ZeroPage(DataFilePath(), page, pageSize); });
    };
}

void BM_Repair(benchmark::State& state, bench::DataSize size, ZeroedLeaf zeroed)
{
    const std::function<bool()> zeroLeaf = zeroedLeaf(size, zeroed);
    RunOnCopies(state, size, zeroLeaf, [](DataFileCommands& commands) { return commands.Repair(); });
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

void BM_RepairProgram(benchmark::State& state, bench::DataSize size, ZeroedLeaf zeroed)
{
    RunProgramOnCopies(state, size, zeroedLeaf(size, zeroed));
}

void BM_Restore(benchmark::State& state, bench::DataSize size)
{
    RunOnCopies(state, size, {}, [](DataFileCommands& commands) { return commands.Restore(); });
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
BENCHMARK_CAPTURE(BM_RepairProgram, sound / 100k, bench::DataSize::Entries100k, ZeroedLeaf::None)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RepairProgram, leaf_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RepairProgram, middle_leaf_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::Middle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RepairProgram, last_leaf_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::Last)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RepairProgram, root_zeroed / 100k, bench::DataSize::Entries100k, ZeroedLeaf::Root)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RepairProgram, sound / 1M, bench::DataSize::Entries1M, ZeroedLeaf::None)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RepairProgram, leaf_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::First)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RepairProgram, middle_leaf_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::Middle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RepairProgram, last_leaf_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::Last)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RepairProgram, root_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::Root)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_RepairProgram, interiors_zeroed / 1M, bench::DataSize::Entries1M, ZeroedLeaf::Interiors)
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
