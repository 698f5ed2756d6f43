#pragma once
// What a power cut in the middle of a change can leave in a folder, as the
// engine's own crash tests make it. A recorder under the engine (a VFS that
// wraps the default one) notes every write, truncation, sync and deletion
// of the folder's database files in order, and Devededu's own file steps
// (a copy, a rename, a second name, a removal) where the engine is not the
// writer. From that record come the states a power cut leaves: each prefix
// of the operations, the last write torn at each 512-byte sector, and at
// each sync, just after each rename and at the end, the writes not yet
// synced lost sector by sector or kept. Renames and removals are taken as
// reaching the disk in order; the data of a file does so only when it is
// synced, so that a file renamed into place before its data was synced may
// be found without it.

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace brivna::test {

// The database files of a folder (every name with ".fns" in it: the data
// file, its journal, copies kept, temporary files): name to bytes.
using FolderFiles = std::map<QString, QByteArray>;

FolderFiles DatabaseFilesIn(const QString& folder);
// Puts `files` in `folder` in place of the database files there.
bool PutDatabaseFiles(const QString& folder, const FolderFiles& files);

struct FileOperation {
    enum class Kind { Create, Write, Truncate, Sync, Remove, Rename, Link };
    Kind kind = Kind::Write;
    QString name;
    QString to;         // Rename, Link
    qint64 offset = 0;  // Write: where; Truncate: the size
    QByteArray bytes;
};

// Records the changes of the database files in `folder` while it lives: the
// engine's through a VFS it makes the default one, Devededu's file steps
// through their hook. One at a time.
class PowerCutRecorder {
public:
    explicit PowerCutRecorder(const QString& folder);
    ~PowerCutRecorder();
    PowerCutRecorder(const PowerCutRecorder&) = delete;
    PowerCutRecorder& operator=(const PowerCutRecorder&) = delete;

    // The files as the recording began (all on disk), and every change since.
    const FolderFiles& initial() const { return initial_; }
    std::vector<FileOperation> operations();

    // Called by the VFS.
    void engineOpened(const QString& name);
    void engineWrote(const QString& name, qint64 offset, const QByteArray& bytes);
    void engineTruncated(const QString& name, qint64 size);
    void engineSynced(const QString& name);
    void engineDeleted(const QString& name);
    // The database file `path` names in the folder, empty for another file.
    QString nameOf(const QString& path) const;
    // Notes what changed on disk that the engine did not write, as
    // `step` (a file step's name) did it; `synced` is a file it synced.
    void catchUp(const QString& step = QString(), const QString& synced = QString());

private:
    void add(FileOperation::Kind kind, const QString& name, const QString& to = {}, qint64 offset = 0,
             const QByteArray& bytes = {});

    QString folder_;
    FolderFiles initial_;
    FolderFiles now_;  // what the record says the folder holds
    std::vector<FileOperation> operations_;
};

// One state a power cut leaves: how it came about, the operations done and
// the sectors of writes not yet synced that were lost.
struct PowerCutState {
    enum class Cut { AfterAPrefix, TornWrite, UnsyncedLost };
    using Piece = std::pair<int, int>;  // a write's operation and a sector of it
    Cut cut = Cut::AfterAPrefix;
    QString how;
    int prefix = 0;
    std::set<Piece> lost;
};

struct PowerCutCounts {
    int prefixes = 0;
    int torn = 0;
    int unsyncedLost = 0;
    int distinct = 0;
};

// Every state a power cut leaves of the recorded change (duplicates made
// once): each prefix; the last write of each prefix torn after each of its
// 512-byte sectors; and where a sync begins, just after a rename, and at
// the end, the writes
// not yet synced, sector by sector, lost or kept: every choice where there
// are at most `enumerateUpTo` such sectors, else each lost alone, all lost
// and as many choices drawn. Where there are more than `drawnUpTo` places
// to tear a write or sectors to lose alone, the first, the last and a draw
// of the others, up to that many; every draw is made from `seed`.
std::vector<PowerCutState> PowerCutStates(const FolderFiles& initial, const std::vector<FileOperation>& operations,
                                          PowerCutCounts* counts = nullptr, int enumerateUpTo = 4, int drawnUpTo = 8,
                                          quint32 seed = 1);
// One state drawn from `seed`: a prefix, a write torn, or unsynced sectors
// lost where PowerCutStates loses them (one alone, or each lost or kept).
PowerCutState DrawPowerCut(const FolderFiles& initial, const std::vector<FileOperation>& operations, quint32 seed);
// The folder's database files in that state.
FolderFiles PowerCutFiles(const FolderFiles& initial, const std::vector<FileOperation>& operations,
                          const PowerCutState& state);

// What the disk can do to a hot journal while it lies beside the data file,
// one 512-byte sector at a time: the sector lost (read as zeros), garbled,
// one bit of it flipped, or the journal's first sector (its header) lost.
enum class JournalDamage { SectorLost, SectorGarbled, BitFlipped, FirstSectorLost };
constexpr JournalDamage JournalDamages[] = {JournalDamage::SectorLost, JournalDamage::SectorGarbled,
                                            JournalDamage::BitFlipped, JournalDamage::FirstSectorLost};
const char* JournalDamageName(JournalDamage damage);

// Whether `files` hold a journal of `dataFile` that the engine reads: there,
// and its first byte not zero.
bool HoldsAHotJournal(const FolderFiles& files, const QString& dataFile);
// The journal of `dataFile` in `files` damaged so, at a sector drawn from
// `seed` among the journal's sectors (headers and records alike) that the
// damage changes; `how` says which. Unchanged where no sector would change.
// A bit is flipped only in a byte the journal's reading sees (a header's
// field, a record's page number or checksum, a byte the checksum samples):
// a flip elsewhere is rolled into the file as the file's own damage.
FolderFiles WithJournalDamaged(const FolderFiles& files, const QString& dataFile, JournalDamage damage, quint32 seed,
                               QString* how);

}  // namespace brivna::test
