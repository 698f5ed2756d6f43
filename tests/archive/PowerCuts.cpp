/*
 * Records what SQLite and other code do to the database files of one folder, then works out what a
 * power cut could have left there. A VFS laid over the default one reports engine calls to the
 * active recorder, which also compares the folder with its own picture to find changes made past
 * the engine. The resulting list of operations is replayed to make many distinct cuts, or one
 * drawn from a seed, and a kept cut is turned back into files by replaying the same list from the
 * same start. Apart from that, rollback journals can be damaged in a repeatable way. Recorder and
 * VFS meet in file-level pointers, so recordings cannot overlap.
 */
#include "tests/archive/PowerCuts.h"

#include "archive/FileSteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace brivna::test {
namespace {

// The unit in which a write can be torn or lost, and a journal damaged. A write of 4096 bytes at
// offset 0 has eight such pieces.
constexpr qint64 SectorSize = 512;

// The recorder that the VFS functions report to, null while none lives. They test it on each use,
// as a file opened during a recording may still be written or closed after it.
PowerCutRecorder* recording = nullptr;

// The engine's file, and the default VFS's own one after it.
struct RecordedFile {
    // Must stay the first member: SQLite knows the file by this address, and the functions below
    // cast it back to the whole struct.
    sqlite3_file base;
    // Owned here, made in vfsOpen and deleted in fileClose. It is a plain pointer because SQLite
    // supplies raw memory for the struct, on which no constructor or destructor runs.
    QString* name;  // the recorded database file's name, or none
    // The default VFS's file lies in the same allocation, RealOffset bytes on; szOsFile in
    // registerRecordingVfs makes the room for it.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + RealOffset); }
    static const int RealOffset;
};
// Rounded up to a multiple of 16 to keep the second file aligned: a struct of 16 bytes gives 16,
// one of 24 gives 32.
const int RecordedFile::RealOffset = int((sizeof(RecordedFile) + 15) / 16 * 16);

// Looked up at the first registration and kept for the whole process; every call that is passed on
// goes to it.
sqlite3_vfs* defaultVfs = nullptr;

// The name is freed whatever the real close returned, so a failed close does not leak it.
int fileClose(sqlite3_file* file)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    const int rc = recorded->real()->pMethods->xClose(recorded->real());
    delete recorded->name;
    recorded->name = nullptr;
    return rc;
}

int fileRead(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xRead(recorded->real(), into, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    const int rc = recorded->real()->pMethods->xWrite(recorded->real(), from, amount, offset);
    // Reported only once the real write has succeeded, so a failed one leaves no operation behind.
    // The QByteArray copies the bytes, as SQLite's buffer may be reused after the call. Files
    // without a name pass through unrecorded.
    if (rc == SQLITE_OK && recorded->name && recording)
        recording->engineWrote(*recorded->name, offset, QByteArray(static_cast<const char*>(from), amount));
    return rc;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    const int rc = recorded->real()->pMethods->xTruncate(recorded->real(), size);
    if (rc == SQLITE_OK && recorded->name && recording)
        recording->engineTruncated(*recorded->name, size);
    return rc;
}

// The flags reach the real file but are not recorded: a full and a normal sync count the same in a
// replay.
int fileSync(sqlite3_file* file, int flags)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    const int rc = recorded->real()->pMethods->xSync(recorded->real(), flags);
    if (rc == SQLITE_OK && recorded->name && recording)
        recording->engineSynced(*recorded->name);
    return rc;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xFileSize(recorded->real(), size);
}

// Locks are taken on the real file, so connections shut each other out just as they would without
// the recording.
int fileLock(sqlite3_file* file, int lock)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xLock(recorded->real(), lock);
}

int fileUnlock(sqlite3_file* file, int lock)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xUnlock(recorded->real(), lock);
}

int fileCheckReservedLock(sqlite3_file* file, int* out)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xCheckReservedLock(recorded->real(), out);
}

int fileControl(sqlite3_file* file, int op, void* arg)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xFileControl(recorded->real(), op, arg);
}

int fileSectorSize(sqlite3_file* file)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xSectorSize(recorded->real());
}

// The engine is told of the real device's properties, so what it chooses to write and sync is what
// it would choose without the recording.
int fileDeviceCharacteristics(sqlite3_file* file)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    return recorded->real()->pMethods->xDeviceCharacteristics(recorded->real());
}

// Version 1: no shared memory (the data file keeps a rollback journal) and no mapping.
const sqlite3_io_methods recordedMethods = {1,
                                            fileClose,
                                            fileRead,
                                            fileWrite,
                                            fileTruncate,
                                            fileSync,
                                            fileSize,
                                            fileLock,
                                            fileUnlock,
                                            fileCheckReservedLock,
                                            fileControl,
                                            fileSectorSize,
                                            fileDeviceCharacteristics,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};

int vfsOpen(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags)
{
    auto* recorded = reinterpret_cast<RecordedFile*>(file);
    // The memory arrives uninitialised. Null methods tell SQLite that there is nothing to close
    // should the open below fail.
    recorded->base.pMethods = nullptr;
    recorded->name = nullptr;
    // SQLite passes a null path for temporary files; these get no name and are never recorded.
    const QString name = path && recording ? recording->nameOf(QString::fromUtf8(path)) : QString();
    // Changes made past the engine are recorded before the open can create a file, which keeps the
    // operations in the order they happened.
    if (!name.isEmpty())
        recording->catchUp();
    const int rc = defaultVfs->xOpen(defaultVfs, path, recorded->real(), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    // Set only after a successful open, since from here on SQLite will call fileClose, which
    // relies on the real file's methods.
    recorded->base.pMethods = &recordedMethods;
    if (!name.isEmpty()) {
        recorded->name = new QString(name);
        recording->engineOpened(name);
    }
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* path, int syncFolder)
{
    const QString name = recording ? recording->nameOf(QString::fromUtf8(path)) : QString();
    // The picture is brought up to date while the file still exists. After the deletion the
    // comparison could no longer see what was last written to it.
    if (!name.isEmpty())
        recording->catchUp();
    const int rc = defaultVfs->xDelete(defaultVfs, path, syncFolder);
    if (rc == SQLITE_OK && !name.isEmpty())
        recording->engineDeleted(name);
    return rc;
}

int vfsAccess(sqlite3_vfs*, const char* path, int flags, int* out)
{
    return defaultVfs->xAccess(defaultVfs, path, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* path, int size, char* out)
{
    return defaultVfs->xFullPathname(defaultVfs, path, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* path) { return defaultVfs->xDlOpen(defaultVfs, path); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { defaultVfs->xDlError(defaultVfs, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return defaultVfs->xDlSym(defaultVfs, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { defaultVfs->xDlClose(defaultVfs, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return defaultVfs->xRandomness(defaultVfs, size, out); }
int vfsSleep(sqlite3_vfs*, int micro) { return defaultVfs->xSleep(defaultVfs, micro); }
int vfsCurrentTime(sqlite3_vfs*, double* now) { return defaultVfs->xCurrentTime(defaultVfs, now); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return defaultVfs->xGetLastError(defaultVfs, size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return defaultVfs->xCurrentTimeInt64(defaultVfs, now); }

// Static, because SQLite keeps the pointer for as long as the VFS is registered.
sqlite3_vfs recordingVfs = {};

void registerRecordingVfs()
{
    // The struct is filled once; a later recorder only registers it again.
    if (!defaultVfs) {
        defaultVfs = sqlite3_vfs_find(nullptr);
        // Version 2 is what makes SQLite use xCurrentTimeInt64.
        recordingVfs.iVersion = 2;
        // SQLite allocates this many bytes for each open file: the recording part, its padding,
        // and the real file after them.
        recordingVfs.szOsFile = RecordedFile::RealOffset + defaultVfs->szOsFile;
        recordingVfs.mxPathname = defaultVfs->mxPathname;
        recordingVfs.zName = "brivna-power-cut";
        recordingVfs.xOpen = vfsOpen;
        recordingVfs.xDelete = vfsDelete;
        recordingVfs.xAccess = vfsAccess;
        recordingVfs.xFullPathname = vfsFullPathname;
        recordingVfs.xDlOpen = vfsDlOpen;
        recordingVfs.xDlError = vfsDlError;
        recordingVfs.xDlSym = vfsDlSym;
        recordingVfs.xDlClose = vfsDlClose;
        recordingVfs.xRandomness = vfsRandomness;
        recordingVfs.xSleep = vfsSleep;
        recordingVfs.xCurrentTime = vfsCurrentTime;
        recordingVfs.xGetLastError = vfsGetLastError;
        recordingVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
    // The 1 makes this the default VFS, so connections that name none are recorded without any
    // change to the code under test.
    sqlite3_vfs_register(&recordingVfs, 1);
}

void unregisterRecordingVfs()
{
    sqlite3_vfs_unregister(&recordingVfs);
    // Registering a VFS that is already known only makes it the default again, so the choice is
    // not left to what SQLite picks after the removal.
    sqlite3_vfs_register(defaultVfs, 1);
}

// Looks anywhere in the name rather than at its end, so that side files count too: both "a.fns"
// and "a.fns-journal" match.
bool isDatabaseFileName(const QString& name) { return name.contains(QLatin1String(".fns")); }

}  // namespace

// Reads whole files into memory, keyed by bare name; subfolders are not entered. A file that
// cannot be opened is left out, and so looks absent to the caller.
FolderFiles DatabaseFilesIn(const QString& folder)
{
    FolderFiles files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isDatabaseFileName(name))
            continue;
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// Makes the folder's database files exactly those given. The old ones go first, as a leftover
// journal beside a restored data file would be taken for its own. Other files stay. On false the
// folder may be half changed.
bool PutDatabaseFiles(const QString& folder, const FolderFiles& files)
{
    const QDir dir(folder);
    for (const auto& [name, bytes] : DatabaseFilesIn(folder)) {
        if (!QFile::remove(dir.filePath(name)))
            return false;
    }
    for (const auto& [name, bytes] : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// The folder is kept in canonical form so that nameOf can compare paths reached through links. The
// picture starts as a copy of the initial files, and each initialiser reads the one before it, so
// the members must be declared in this order.
PowerCutRecorder::PowerCutRecorder(const QString& folder) :
    folder_(QFileInfo(folder).canonicalFilePath()), initial_(DatabaseFilesIn(folder_)), now_(initial_)
{
    EXPECT_EQ(recording, nullptr) << "one recording at a time";
    recording = this;
    // Only files opened from now on go through the recording VFS. Writes by a connection opened
    // earlier are noticed later, when catchUp compares the folder.
    registerRecordingVfs();
    // The hook holds this object's address, so it must not outlive the recorder; the destructor
    // clears it first.
    SetFileStepHook([this](const char* step, const QString& synced) { catchUp(QLatin1String(step), synced); });
}

PowerCutRecorder::~PowerCutRecorder()
{
    SetFileStepHook({});
    unregisterRecordingVfs();
    recording = nullptr;
}

std::vector<FileOperation> PowerCutRecorder::operations()
{
    // Takes in whatever changed since the last engine call or step, so that the copy returned
    // leads up to the files as they are now.
    catchUp();
    return operations_;
}

// Gives the bare name of a database file lying directly in the recorded folder, else an empty
// string. The parent is made canonical, not the file, because canonicalFilePath is empty for a
// file that does not exist yet.
QString PowerCutRecorder::nameOf(const QString& path) const
{
    const QFileInfo file(path);
    if (QFileInfo(file.absolutePath()).canonicalFilePath() != folder_ || !isDatabaseFileName(file.fileName()))
        return {};
    return file.fileName();
}

// Every operation is recorded through here: it is applied to the picture and then appended. This
// keeps the rule that catchUp rests on, that now_ is the initial files with all operations so far
// applied.
void PowerCutRecorder::add(FileOperation::Kind kind, const QString& name, const QString& to, qint64 offset,
                           const QByteArray& bytes)
{
    FileOperation operation;
    operation.kind = kind;
    operation.name = name;
    operation.to = to;
    operation.offset = offset;
    operation.bytes = bytes;
    using Kind = FileOperation::Kind;
    switch (operation.kind) {
    case Kind::Create:
        now_[operation.name].clear();
        break;
    case Kind::Write: {
        QByteArray& bytes = now_[operation.name];
        // A write past the end fills the gap with zeros: 50 bytes at offset 200 of a 100-byte file
        // make it 250 bytes long, with 100 to 199 zero.
        if (bytes.size() < operation.offset + operation.bytes.size())
            bytes.resize(operation.offset + operation.bytes.size(), '\0');
        std::memcpy(bytes.data() + operation.offset, operation.bytes.constData(), size_t(operation.bytes.size()));
        break;
    }
    case Kind::Truncate:
        // For a truncation, offset carries the new size and bytes stays empty.
        now_[operation.name].resize(operation.offset, '\0');
        break;
    case Kind::Sync:
        break;
    case Kind::Remove:
        now_.erase(operation.name);
        break;
    case Kind::Rename:
        // Replaces whatever the target name held, as a rename over an existing file does. The
        // content has to be copied before the old name is erased.
        now_[operation.to] = now_[operation.name];
        now_.erase(operation.name);
        break;
    case Kind::Link:
        now_[operation.to] = now_[operation.name];
        break;
    }
    operations_.push_back(std::move(operation));
}

// An open is recorded only when it brought a new file into being. A name the picture already holds
// needs no operation.
void PowerCutRecorder::engineOpened(const QString& name)
{
    if (!now_.count(name) && QFileInfo::exists(QDir(folder_).filePath(name)))
        add(FileOperation::Kind::Create, name);
}

void PowerCutRecorder::engineWrote(const QString& name, qint64 offset, const QByteArray& bytes)
{
    // A file must be created in the list before it is written, because the replay looks names up
    // with at(), which throws on an unknown one.
    if (!now_.count(name))
        add(FileOperation::Kind::Create, name);
    add(FileOperation::Kind::Write, name, {}, offset, bytes);
}

void PowerCutRecorder::engineTruncated(const QString& name, qint64 size)
{
    add(FileOperation::Kind::Truncate, name, {}, size);
}

void PowerCutRecorder::engineSynced(const QString& name) { add(FileOperation::Kind::Sync, name); }

void PowerCutRecorder::engineDeleted(const QString& name)
{
    if (now_.count(name))
        add(FileOperation::Kind::Remove, name);
}

// Finds what was done past the engine by comparing the disk with the picture, and records
// operations that explain the difference. Engine calls are recorded as they happen and so normally
// leave none. It runs before the engine opens or deletes a recorded file, at each file step, and
// when the operations are asked for.
void PowerCutRecorder::catchUp(const QString& step, const QString& synced)
{
    using Kind = FileOperation::Kind;
    const FolderFiles disk = DatabaseFilesIn(folder_);
    // Names that have left the disk. Each is a possible source of a rename until a new file with
    // the same bytes claims it.
    std::set<QString> gone;
    for (const auto& [name, bytes] : now_) {
        if (!disk.count(name))
            gone.insert(name);
    }
    // The loop walks the disk's copy, not now_, since add changes now_ on the way.
    for (const auto& [name, bytes] : disk) {
        const auto known = now_.find(name);
        if (known != now_.end() && known->second == bytes)
            continue;
        // Moved here from a name now gone, given as a second name, or written anew.
        const auto from = std::find_if(gone.begin(), gone.end(), [&](const QString& g) { return now_[g] == bytes; });
        if (from != gone.end()) {
            add(Kind::Rename, *from, name);
            // Taken out so that it cannot explain a second file, nor be recorded as removed below.
            gone.erase(from);
            continue;
        }
        // Equal bytes alone could just as well be a copy, so a link is recorded only when the step
        // says so, and only from a file still on disk.
        if (step == QLatin1String("linked")) {
            const auto same = std::find_if(now_.begin(), now_.end(), [&](const auto& file) {
                return file.first != name && disk.count(file.first) && file.second == bytes;
            });
            if (same != now_.end()) {
                add(Kind::Link, same->first, name);
                continue;
            }
        }
        // The rest counts as written from scratch: a 1000-byte file that now holds 1500 other
        // bytes becomes a truncation to 0 and one write of 1500, three sectors that can each be
        // lost.
        if (known == now_.end())
            add(Kind::Create, name);
        else if (!known->second.isEmpty())
            add(Kind::Truncate, name, {}, 0);
        if (!bytes.isEmpty())
            add(Kind::Write, name, {}, 0, bytes);
    }
    // Removals wait until here because any of these names could still have been the source of a
    // rename.
    for (const QString& name : gone)
        add(Kind::Remove, name);
    // The sync comes last so that it covers the writes just recorded. A synced path that is a
    // folder or some other file yields no name and is passed over.
    if (!synced.isEmpty()) {
        const QString name = nameOf(synced);
        if (!name.isEmpty() && now_.count(name))
            add(Kind::Sync, name);
    }
}

namespace {

// A folder replayed up to a point: each name's file, the bytes it holds on
// disk for sure (as last synced) and the writes since.
class Replay {
public:
    // The initial files count as fully synced, so nothing in them can be lost. The operations are
    // held by pointer and must outlive the replay.
    Replay(const FolderFiles& initial, const std::vector<FileOperation>& operations) : operations_(&operations)
    {
        for (const auto& [name, bytes] : initial) {
            names_[name] = int(files_.size());
            files_.push_back({bytes, {}});
        }
    }

    // How many operations have been applied, which is also the index of the next one.
    int prefix() const { return prefix_; }

    // The next operation.
    void apply()
    {
        using Kind = FileOperation::Kind;
        // There must be an operation left; callers compare prefix() with their target first.
        const int index = prefix_++;
        const FileOperation& operation = (*operations_)[size_t(index)];
        switch (operation.kind) {
        case Kind::Create:
            // A name in use is pointed at a fresh, empty file. The old entry stays in files_,
            // where another name may still lead to it.
            names_[operation.name] = int(files_.size());
            files_.push_back({});
            break;
        case Kind::Write:
        case Kind::Truncate:
            // Truncations queue along with writes, since the content depends on the order of both.
            files_[names_.at(operation.name)].pending.push_back(index);
            break;
        case Kind::Sync: {
            File& file = files_[names_.at(operation.name)];
            // With nothing lost, the pending operations are folded into the synced bytes; after
            // this no cut can take them away.
            file.synced = contentOf(file, {});
            file.pending.clear();
            break;
        }
        case Kind::Remove:
            // Only the name goes. Changes to names take effect at once in this model; what a cut
            // can lose is sectors of writes.
            names_.erase(operation.name);
            break;
        case Kind::Rename:
            // The number moves, not the bytes, so writes still unsynced follow the file and can be
            // lost under its new name.
            names_[operation.to] = names_.at(operation.name);
            names_.erase(operation.name);
            break;
        case Kind::Link:
            // Both names now share one file, and a later write or sync through either shows under
            // both.
            names_[operation.to] = names_.at(operation.name);
            break;
        }
    }

    // A sector of a write not yet synced: the write and the sector's place in it.
    std::vector<PowerCutState::Piece> pendingPieces() const
    {
        std::vector<PowerCutState::Piece> pieces;
        std::set<int> files;
        for (const auto& [name, file] : names_) {
            // Linked names lead to the same file, whose sectors must be listed only once.
            if (!files.insert(file).second)
                continue;
            for (const int write : files_[file].pending) {
                for (int piece = 0; piece < PieceCount((*operations_)[write]); ++piece)
                    pieces.emplace_back(write, piece);
            }
        }
        return pieces;
    }

    // The folder as a cut at this point leaves it, without the given sectors. The replay itself is
    // unchanged, so many losses can be tried at one prefix.
    FolderFiles files(const std::set<PowerCutState::Piece>& lost) const
    {
        FolderFiles folder;
        for (const auto& [name, file] : names_)
            folder[name] = contentOf(files_[file], lost);
        return folder;
    }

    static int PieceCount(const FileOperation& operation)
    {
        if (operation.kind != FileOperation::Kind::Write || operation.bytes.isEmpty())
            return 0;
        const qint64 end = operation.offset + operation.bytes.size();
        // Counts the sectors touched, not the bytes divided by 512: 100 bytes at offset 500 end at
        // 600, and 599 / 512 - 500 / 512 + 1 gives 2. Anything but a write with bytes has none, so
        // truncations are never listed as losable.
        return int((end - 1) / SectorSize - operation.offset / SectorSize + 1);
    }

private:
    const std::vector<FileOperation>* operations_;
    int prefix_ = 0;
    struct File {
        // The content that is on disk whatever is lost.
        QByteArray synced;
        // Indices into the operations, oldest first.
        std::vector<int> pending;
    };

    // Lays the pending operations over the synced bytes in order, skipping lost sectors, which
    // keep what was there before.
    QByteArray contentOf(const File& file, const std::set<PowerCutState::Piece>& lost) const
    {
        QByteArray bytes = file.synced;
        for (const int index : file.pending) {
            const FileOperation& operation = (*operations_)[index];
            if (operation.kind == FileOperation::Kind::Truncate) {
                bytes.resize(operation.offset, '\0');
                continue;
            }
            const qint64 end = operation.offset + operation.bytes.size();
            for (int piece = 0; piece < PieceCount(operation); ++piece) {
                if (lost.count({index, piece}))
                    continue;
                // Each piece is clipped to the write: for 100 bytes at offset 500, piece 0 covers
                // 500 to 512 and piece 1 covers 512 to 600.
                const qint64 from = std::max(operation.offset, (operation.offset / SectorSize + piece) * SectorSize);
                const qint64 to = std::min(end, (operation.offset / SectorSize + piece + 1) * SectorSize);
                // Only a sector that is kept makes the file longer. If the last one of an
                // appending write is lost, the file stays short; if an earlier one is, its part
                // reads as zeros.
                if (bytes.size() < to)
                    bytes.resize(to, '\0');
                std::memcpy(bytes.data() + from, operation.bytes.constData() + (from - operation.offset),
                            size_t(to - from));
            }
        }
        return bytes;
    }

    // Name to index in files_. Entries there are only ever appended, so an index stays valid.
    std::map<QString, int> names_;
    std::vector<File> files_;
};

// Whether a power cut after `prefix` operations is one where unsynced
// writes are lost: as a sync begins, just after a file was renamed into a
// place (what it holds unsynced may be lost under its new name), or once
// the change has ended.
bool unsyncedAtRisk(const std::vector<FileOperation>& operations, int prefix)
{
    // The test for the end has to come first, as operations[prefix] does not exist there.
    return prefix == int(operations.size()) || operations[size_t(prefix)].kind == FileOperation::Kind::Sync
           || (prefix > 0 && operations[size_t(prefix - 1)].kind == FileOperation::Kind::Rename);
}

// The numbers from `first` up to `end`: all where there are at most `upTo`,
// else the first, the last and a draw of the others.
std::vector<int> someOf(int first, int end, int upTo, QRandomGenerator& random)
{
    std::vector<int> numbers;
    for (int n = first; n < end; ++n)
        numbers.push_back(n);
    // An empty range ends here too, as for a write of one sector, which has no place to be torn.
    if (int(numbers.size()) <= upTo)
        return numbers;
    // From 1 to 9 with upTo 4, the numbers 2 to 8 are shuffled, the first three entries kept (1
    // and two drawn), and the 9 that was cut off is put back. upTo must be at least 1 here.
    std::shuffle(numbers.begin() + 1, numbers.end() - 1, random);
    numbers.resize(size_t(upTo - 1));
    numbers.push_back(end - 1);
    return numbers;
}

// A short key for a folder's whole content. Equal folders hash alike because the map hands out
// names in a fixed order; the size goes in before the bytes to mark how far each file reaches.
QByteArray fingerprint(const FolderFiles& files)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& [name, bytes] : files) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArray::number(bytes.size()));
        hash.addData(bytes);
    }
    return hash.result();
}

}  // namespace

// Walks every prefix with a single replay and tries up to three kinds of cut at each: a plain
// stop, the last write torn, and unsynced sectors lost where these are at risk. Equal results are
// kept once, under the first cut that gave them. counts may be null.
std::vector<PowerCutState> PowerCutStates(const FolderFiles& initial, const std::vector<FileOperation>& operations,
                                          PowerCutCounts* counts, int enumerateUpTo, int drawnUpTo, quint32 seed)
{
    std::vector<PowerCutState> states;
    std::set<QByteArray> seen;
    PowerCutCounts made;
    // All draws come from this one generator in turn, so an added or dropped draw changes every
    // later one for the same seed.
    QRandomGenerator random(seed);
    Replay replay(initial, operations);
    // Each state is made once to tell it from the others, and kept as where
    // it was cut, to be made again when it is wanted.
    const auto keep = [&](PowerCutState::Cut cut, const QString& how, const std::set<PowerCutState::Piece>& lost) {
        // Only the prefix and the lost sectors are stored, not the files, which keeps a long list
        // of states small.
        if (seen.insert(fingerprint(replay.files(lost))).second)
            states.push_back({cut, how, replay.prefix(), lost});
    };
    const int count = int(operations.size());
    for (int prefix = 0; prefix <= count; ++prefix) {
        if (prefix > 0)
            replay.apply();
        const QString after = QStringLiteral("after %1 of %2 operations").arg(prefix).arg(count);
        keep(PowerCutState::Cut::AfterAPrefix, after, {});
        // These counters count cuts tried, including those that gave files already seen; distinct
        // counts the states kept.
        ++made.prefixes;
        if (prefix > 0) {
            const int last = prefix - 1;
            const int pieces = Replay::PieceCount(operations[last]);
            // Starts at 1 and stops before the full count, as a tear after every sector is just
            // the whole write.
            for (const int torn : someOf(1, pieces, drawnUpTo, random)) {
                std::set<PowerCutState::Piece> lost;
                // A torn write keeps its front: one of 8 sectors torn after 3 loses pieces 3 to 7.
                for (int piece = torn; piece < pieces; ++piece)
                    lost.insert({last, piece});
                keep(PowerCutState::Cut::TornWrite,
                     after + QStringLiteral(", the last write torn after %1 sectors").arg(torn), lost);
                ++made.torn;
            }
        }
        if (!unsyncedAtRisk(operations, prefix))
            continue;
        const std::vector<PowerCutState::Piece> pending = replay.pendingPieces();
        if (pending.empty())
            continue;
        std::vector<std::set<PowerCutState::Piece>> choices;
        // Every combination is tried, 2^n - 1 of them, so 10 pending sectors give 1023. The mask
        // has 32 bits, so enumerateUpTo must stay below 32.
        if (int(pending.size()) <= enumerateUpTo) {
            // Mask 0 would lose nothing, which is the plain stop kept above. With three sectors,
            // mask 5 loses the first and the third.
            for (quint32 mask = 1; mask < (1U << pending.size()); ++mask) {
                std::set<PowerCutState::Piece> lost;
                for (size_t i = 0; i < pending.size(); ++i) {
                    if (mask & (1U << i))
                        lost.insert(pending[i]);
                }
                choices.push_back(lost);
            }
        } else {
            // With too many to enumerate, some sectors are lost alone, then all together, then
            // random halves.
            for (const int alone : someOf(0, int(pending.size()), drawnUpTo, random))
                choices.push_back({pending[size_t(alone)]});
            choices.emplace_back(pending.begin(), pending.end());
            for (int sample = 0; sample < drawnUpTo; ++sample) {
                std::set<PowerCutState::Piece> lost;
                for (const PowerCutState::Piece& piece : pending) {
                    // A draw may lose nothing or repeat an earlier choice; keep drops the
                    // duplicate.
                    if (random.bounded(2))
                        lost.insert(piece);
                }
                choices.push_back(lost);
            }
        }
        for (const std::set<PowerCutState::Piece>& lost : choices) {
            QStringList which;
            for (const auto& [write, piece] : lost)
                which << QStringLiteral("%1:%2").arg(write).arg(piece);
            // Past eight sectors the text gives only their number; the exact set is still in the
            // state.
            if (which.size() > 8)
                which = {QStringLiteral("%1 of %2").arg(lost.size()).arg(pending.size())};
            keep(PowerCutState::Cut::UnsyncedLost,
                 after + QStringLiteral(", unsynced sectors lost (operation:sector) ") + which.join(u' '), lost);
            ++made.unsyncedLost;
        }
    }
    made.distinct = int(states.size());
    if (counts)
        *counts = made;
    return states;
}

// Must be given the same initial files and operations as the state was made from, because its
// prefix and lost sectors are indices into that list. Each call replays from the start.
FolderFiles PowerCutFiles(const FolderFiles& initial, const std::vector<FileOperation>& operations,
                          const PowerCutState& state)
{
    Replay replay(initial, operations);
    while (replay.prefix() < state.prefix)
        replay.apply();
    return replay.files(state.lost);
}

// Picks one cut without building the full list: first the kind, then a place where that kind can
// happen. The same input and seed give the same cut.
PowerCutState DrawPowerCut(const FolderFiles& initial, const std::vector<FileOperation>& operations, quint32 seed)
{
    QRandomGenerator random(seed);
    const int count = int(operations.size());
    std::vector<int> torn, atRisk;
    for (int prefix = 0; prefix <= count; ++prefix) {
        // A write within one sector cannot be torn, so only longer ones qualify.
        if (prefix > 0 && Replay::PieceCount(operations[size_t(prefix - 1)]) > 1)
            torn.push_back(prefix);
        // Never ends up empty, since the point after the last operation always counts; the draw
        // from it below needs no fallback.
        if (unsyncedAtRisk(operations, prefix))
            atRisk.push_back(prefix);
    }
    PowerCutState state;
    // The cast relies on the three kinds being numbered 0 to 2, so a kind added or renumbered must
    // be matched here.
    state.cut = PowerCutState::Cut(random.bounded(3));
    if (state.cut == PowerCutState::Cut::TornWrite && torn.empty())
        state.cut = PowerCutState::Cut::AfterAPrefix;
    switch (state.cut) {
    case PowerCutState::Cut::AfterAPrefix:
        state.prefix = int(random.bounded(count + 1));
        state.how = QStringLiteral("after %1 of %2 operations").arg(state.prefix).arg(count);
        break;
    case PowerCutState::Cut::TornWrite: {
        state.prefix = torn[random.bounded(int(torn.size()))];
        const int pieces = Replay::PieceCount(operations[size_t(state.prefix - 1)]);
        // Between 1 and pieces - 1, so at least one sector is kept and one lost: 1 to 7 for a
        // write of 8. The list of torn places holds only writes with two or more, so the bound is
        // never 0.
        const int kept = 1 + int(random.bounded(pieces - 1));
        for (int piece = kept; piece < pieces; ++piece)
            state.lost.insert({state.prefix - 1, piece});
        state.how = QStringLiteral("after %1 of %2 operations, the last write torn after %3 sectors")
                        .arg(state.prefix)
                        .arg(count)
                        .arg(kept);
        break;
    }
    case PowerCutState::Cut::UnsyncedLost: {
        state.prefix = atRisk[random.bounded(int(atRisk.size()))];
        Replay replay(initial, operations);
        while (replay.prefix() < state.prefix)
            replay.apply();
        const std::vector<PowerCutState::Piece> pending = replay.pendingPieces();
        // One sector lost alone, or each lost or kept.
        if (!pending.empty() && random.bounded(2))
            state.lost.insert(pending[random.bounded(int(pending.size()))]);
        else {
            // This may come out empty, in which case the state equals a plain stop at that prefix.
            for (const PowerCutState::Piece& piece : pending) {
                if (random.bounded(2))
                    state.lost.insert(piece);
            }
        }
        state.how = QStringLiteral("after %1 of %2 operations, %3 of %4 unsynced sectors lost")
                        .arg(state.prefix)
                        .arg(count)
                        .arg(state.lost.size())
                        .arg(pending.size());
        break;
    }
    }
    return state;
}

// The switch has no default label, so compilers can warn when a kind is added without a name; the
// last return is for values outside the enumeration.
const char* JournalDamageName(JournalDamage damage)
{
    switch (damage) {
    case JournalDamage::SectorLost:
        return "a sector lost";
    case JournalDamage::SectorGarbled:
        return "a sector garbled";
    case JournalDamage::BitFlipped:
        return "a bit flipped";
    case JournalDamage::FirstSectorLost:
        return "its first sector lost";
    }
    return "";
}

// A journal that is empty or starts with a zero byte does not count: SQLite can end a transaction
// by truncating the journal or zeroing its header, and neither is rolled back.
bool HoldsAHotJournal(const FolderFiles& files, const QString& dataFile)
{
    const auto journal = files.find(dataFile + QStringLiteral("-journal"));
    return journal != files.end() && !journal->second.isEmpty() && journal->second.at(0) != '\0';
}

namespace {

// Gives 0 when the four bytes would run past the end, so a journal cut short reads as having no
// valid page size.
quint32 bigEndianAt(const QByteArray& bytes, qint64 at)
{
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

// The bytes of a journal that its reading rests on: each section's header
// fields, and each record's page number, its checksum and the bytes of its
// image the checksum samples (every 200th, counted back from the page's
// end). A bit flipped anywhere else in an image leaves the record proving
// itself, so every reader, the engine too, rolls the flip into the file: it
// is then the file's own bit flipped, which the tests of a damaged file
// cover.
std::vector<qint64> bytesTheReadingSees(const QByteArray& journal)
{
    // An eight-byte magic and five four-byte fields, among them the record count at 8, the sector
    // size at 20 and the page size at 24.
    constexpr qint64 HeaderFields = 28;
    const quint32 givenSector = bigEndianAt(journal, 20);
    const qint64 sectorSize = givenSector >= 512 && givenSector <= 65536 ? givenSector : SectorSize;
    const quint32 pageSize = bigEndianAt(journal, 24);
    std::vector<qint64> seen;
    // Without a usable page size no record can be found, so the list is empty and the caller falls
    // back to any byte of its sector.
    if (pageSize < 512 || pageSize > 65536)
        return seen;
    // Four bytes of page number, the page image, then four bytes of checksum.
    const qint64 recordSize = 8 + qint64(pageSize);
    for (qint64 header = 0; header + HeaderFields <= journal.size();) {
        for (qint64 i = 0; i < HeaderFields; ++i)
            seen.push_back(header + i);
        // A section never synced, or written without syncs, runs to the journal's end.
        const quint32 count = bigEndianAt(journal, header + 8);
        const bool toTheEnd = count == 0 || count == 0xffffffff;
        // recordSize is 64 bits wide, so even a huge damaged count does not overflow, and the
        // journal's own size caps the result.
        const qint64 end =
            toTheEnd ? journal.size() : std::min(journal.size(), header + sectorSize + count * recordSize);
        qint64 record = header + sectorSize;
        // Only whole records count; one cut off by the section's end is left out.
        for (; record + recordSize <= end; record += recordSize) {
            for (qint64 i = 0; i < 4; ++i) {
                seen.push_back(record + i);
                seen.push_back(record + 4 + pageSize + i);
            }
            // For a page of 1024 bytes these are offsets 824, 624, 424, 224 and 24 in the image.
            for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200)
                seen.push_back(record + 4 + i);
        }
        if (toTheEnd)
            break;
        // The next header starts on a sector boundary: three records of 4104 bytes after a
        // 512-byte header end at 12824, so it is at 13312. The header always moves forward, which
        // ends the loop.
        header = (record + sectorSize - 1) / sectorSize * sectorSize;
    }
    // Offsets were added out of order, and the caller's binary search needs them sorted.
    std::sort(seen.begin(), seen.end());
    return seen;
}

}  // namespace

FolderFiles WithJournalDamaged(const FolderFiles& files, const QString& dataFile, JournalDamage damage, quint32 seed,
                               QString* how)
{
    // The damage is done to a copy, so the caller's files stay as they were. how must not be null;
    // it is set on every path.
    FolderFiles damaged = files;
    const auto journal = damaged.find(dataFile + QStringLiteral("-journal"));
    if (journal == damaged.end() || journal->second.isEmpty()) {
        *how = QStringLiteral("no journal to damage");
        return damaged;
    }
    QByteArray& bytes = journal->second;
    const auto sectorOf = [&](qint64 sector) { return bytes.mid(sector * SectorSize, SectorSize); };
    // Rounded up to count a short last sector: 1300 bytes make three, the third holding 276.
    const qint64 sectors = (bytes.size() + SectorSize - 1) / SectorSize;
    // A sector lost changes only one that holds something.
    std::vector<qint64> changed;
    for (qint64 sector = 0; sector < sectors; ++sector) {
        if (damage != JournalDamage::SectorLost || sectorOf(sector).count('\0') != sectorOf(sector).size())
            changed.push_back(sector);
    }
    QRandomGenerator random(seed);
    // Overrides the choice, so the header's sector is taken even if it is all zeros already.
    if (damage == JournalDamage::FirstSectorLost)
        changed = {0};
    // Can happen only for a lost sector, when the whole journal is zeros.
    if (changed.empty()) {
        *how = QStringLiteral("every sector already lost");
        return damaged;
    }
    const qint64 sector = changed[random.bounded(quint32(changed.size()))];
    const qint64 at = sector * SectorSize;
    // Cut down for a short last sector, so that the damage never reaches past the journal's end.
    const qint64 size = std::min(SectorSize, bytes.size() - at);
    switch (damage) {
    case JournalDamage::SectorLost:
    case JournalDamage::FirstSectorLost:
        std::memset(bytes.data() + at, 0, size_t(size));
        *how = QStringLiteral("sector %1 of %2 (bytes %3 to %4) lost").arg(sector).arg(sectors).arg(at).arg(at + size);
        break;
    case JournalDamage::SectorGarbled:
        for (qint64 i = at; i < at + size; ++i)
            bytes[i] = char(random.bounded(256));
        *how =
            QStringLiteral("sector %1 of %2 (bytes %3 to %4) garbled").arg(sector).arg(sectors).arg(at).arg(at + size);
        break;
    case JournalDamage::BitFlipped: {
        const std::vector<qint64> seen = bytesTheReadingSees(bytes);
        // The two searches bound the bytes within the drawn sector that matter to a reader. If
        // there are none, any byte of the sector is taken.
        const auto first = std::lower_bound(seen.begin(), seen.end(), at);
        const auto last = std::lower_bound(seen.begin(), seen.end(), at + size);
        const qint64 byte =
            first == last ? at + random.bounded(quint32(size)) : *(first + random.bounded(quint32(last - first)));
        const int bit = int(random.bounded(8));
        // Exclusive-or turns the bit over whatever it was, so the journal always changes.
        bytes[byte] = char(bytes.at(byte) ^ (1 << bit));
        *how = QStringLiteral("bit %1 of byte %2 (in sector %3 of %4) flipped")
                   .arg(bit)
                   .arg(byte)
                   .arg(sector)
                   .arg(sectors);
        break;
    }
    }
    return damaged;
}

}  // namespace brivna::test
