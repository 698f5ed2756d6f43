#include "core/platform/DataFileJournal.h"

#include "core/platform/TemporaryNames.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <map>
#include <set>

namespace brivna {

namespace {

const QByteArray JournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
const QByteArray DatabaseMagic("SQLite format 3\0", 16);
constexpr int JournalHeaderFields = 28;  // magic, records, nonce, original pages, sector size, page size
constexpr int FileHeaderSize = 100;

quint32 number(const QByteArray& bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); }

bool powerOfTwoBetween(quint32 value, quint32 lowest, quint32 highest)
{
    return value >= lowest && value <= highest && (value & (value - 1)) == 0;
}

// The engine's checksum of a page image: the nonce and every 200th byte
// counted back from the page's end.
quint32 checksum(quint32 nonce, const QByteArray& image)
{
    quint32 sum = nonce;
    for (qsizetype i = image.size() - 200; i > 0; i -= 200)
        sum += uchar(image[i]);
    return sum;
}

// The nonce a record's checksum was made with, where its image is whole:
// the checksum less the sum of the image's sampled bytes.
quint32 impliedNonce(const QByteArray& record, quint32 pageSize)
{
    return number(record, 4 + pageSize) - checksum(0, record.mid(4, pageSize));
}

// The nonce a section's records were written with: its header's, unless
// more of the records agree on another (the header lost or garbled; a
// record proves itself without it). Agreement takes two records at least:
// any one record fits some nonce.
quint32 sectionNonce(quint32 given, const std::vector<quint32>& implied)
{
    std::map<quint32, qsizetype> times;
    for (const quint32 nonce : implied)
        ++times[nonce];
    const auto found = times.find(given);
    quint32 agreed = given;
    qsizetype most = found == times.end() ? 0 : found->second;
    for (const auto& [nonce, count] : times) {
        if (count >= 2 && count > most) {
            agreed = nonce;
            most = count;
        }
    }
    return agreed;
}

QString journalOf(const QString& databaseFile) { return FinalPath(databaseFile) + QStringLiteral("-journal"); }

// The file's page size as its header gives it (1 stands for 65536).
quint32 pageSizeOf(const QByteArray& header)
{
    const quint32 size = qFromBigEndian<quint16>(header.constData() + 16);
    return size == 1 ? 65536 : size;
}

// A header field that no write changes: page size, format versions,
// reserved bytes and payload fractions; text encoding; application id.
bool unchangeableFieldsEqual(const QByteArray& a, const QByteArray& b)
{
    for (const auto& [from, to] : {std::pair{16, 24}, std::pair{56, 60}, std::pair{68, 72}}) {
        if (a.mid(from, to - from) != b.mid(from, to - from))
            return false;
    }
    return true;
}

constexpr quint32 UncountedRecords = 0xffffffff;  // a section written without syncs: it runs to the journal's end

// The sector and page size a journal's records are read with.
struct JournalGeometry {
    quint32 sectorSize = 0;
    quint32 pageSize = 0;
    bool found() const { return sectorSize > 0 && pageSize > 0; }
};

bool sizesValid(quint32 sectorSize, quint32 pageSize)
{
    return powerOfTwoBetween(sectorSize, 32, 65536) && powerOfTwoBetween(pageSize, 512, 65536);
}

enum class HeaderKind {
    None,
    Synced,    // its magic and count written
    Unsynced,  // begun, its magic and count not yet written: none of its pages reached the file
};

// What lies at `at` of the journal: a section's header with the journal's
// sizes, or none.
HeaderKind headerKind(QFile& file, qint64 at, const JournalGeometry& geometry)
{
    if (!file.seek(at))
        return HeaderKind::None;
    const QByteArray header = file.read(JournalHeaderFields);
    if (header.size() < JournalHeaderFields || number(header, 20) != geometry.sectorSize
        || number(header, 24) != geometry.pageSize)
        return HeaderKind::None;
    if (header.startsWith(JournalMagic))
        return HeaderKind::Synced;
    return header.left(12) == QByteArray(12, '\0') ? HeaderKind::Unsynced : HeaderKind::None;
}

// The place of the first header at a sector's start from `from` on; 0 where there is none.
qint64 nextHeader(QFile& file, qint64 from, const JournalGeometry& geometry)
{
    const qint64 size = file.size();
    for (qint64 at = (from + geometry.sectorSize - 1) / geometry.sectorSize * geometry.sectorSize;
         at + JournalHeaderFields <= size; at += geometry.sectorSize) {
        if (headerKind(file, at, geometry) != HeaderKind::None)
            return at;
    }
    return 0;
}

// Whether the engine ends its roll-back at the sector at `at`, where a
// section's header would lie, and what lies from there on decides nothing:
// a section never synced, none of whose pages the file was changed in.
// - Its magic and count are zero: the engine writes them only as it syncs
//   the section (a power cut that loses the header's sector leaves zeros
//   too). Other bytes there are a synced header garbled since.
// - No section was begun after it: the engine begins one only after
//   syncing the one before.
// - The file holds every page its records name as they hold it (a byte a
//   power cut left zero in a record aside): the engine writes no page of a
//   section before syncing it. A synced last section whose header was lost
//   since has its pages written, or being written, into the file.
bool engineStopsAt(QFile& journal, QFile& database, qint64 at, const JournalGeometry& geometry)
{
    if (!journal.seek(at) || journal.read(12) != QByteArray(12, '\0') || nextHeader(journal, at + 1, geometry) != 0)
        return false;
    const qint64 recordSize = 8 + qint64(geometry.pageSize);
    const qint64 filePages = database.size() / geometry.pageSize;
    for (qint64 recordAt = at + geometry.sectorSize; journal.seek(recordAt); recordAt += recordSize) {
        const QByteArray record = journal.read(recordSize);
        if (record.size() < 4)
            break;
        const quint32 page = number(record, 0);
        if (page == 0 || page > filePages)
            continue;
        const QByteArray image = record.mid(4, geometry.pageSize);
        if (!database.seek(qint64(page - 1) * geometry.pageSize))
            return false;
        const QByteArray held = database.read(image.size());
        for (qsizetype i = 0; i < image.size(); ++i) {
            if (image[i] != 0 && (i >= held.size() || image[i] != held[i]))
                return false;
        }
    }
    return true;
}

// The record at `at`, read with these sizes: its page's number, its image
// and its checksum; empty where the journal ends first or it names no page.
QByteArray readRecord(QFile& file, qint64 at, const JournalGeometry& geometry)
{
    const qint64 size = 8 + qint64(geometry.pageSize);
    if (!file.seek(at))
        return {};
    const QByteArray record = file.read(size);
    return record.size() == size && number(record, 0) != 0 ? record : QByteArray();
}

// Whether the record at `at`, read with these sizes, checks out with the
// nonce of the section's `header`.
bool recordHolds(QFile& file, qint64 at, const QByteArray& header, const JournalGeometry& geometry)
{
    const QByteArray record = readRecord(file, at, geometry);
    return !record.isEmpty() && impliedNonce(record, geometry.pageSize) == number(header, 12);
}

// Whether the records from `at` on, read with these sizes, prove themselves:
// the first checks out with the nonce of `header`, or two of the first few
// agree on a nonce (the header lost, a record damaged besides). Read with
// other sizes, records agree on nothing.
bool recordsHold(QFile& file, qint64 at, const QByteArray& header, const JournalGeometry& geometry)
{
    if (recordHolds(file, at, header, geometry))
        return true;
    std::set<quint32> implied;
    for (int i = 0; i < 4; ++i) {
        const QByteArray record = readRecord(file, at + i * (8 + qint64(geometry.pageSize)), geometry);
        if (!record.isEmpty() && !implied.insert(impliedNonce(record, geometry.pageSize)).second)
            return true;
    }
    return false;
}

// The sizes the journal was written with: the first header's where they
// are sizes, its page size is the file's and its first record checks out;
// else a later header's, which repeats them; else those of the first header
// or the file at which the first records prove themselves (recordsHold);
// else the first header's as they stand.
JournalGeometry geometryOf(QFile& file, const QByteArray& header, quint32 filePageSize)
{
    if (header.size() < JournalHeaderFields)
        return {};
    const JournalGeometry given{number(header, 20), number(header, 24)};
    const bool valid = sizesValid(given.sectorSize, given.pageSize);
    if (valid && (filePageSize == 0 || given.pageSize == filePageSize)
        && recordHolds(file, given.sectorSize, header, given))
        return given;
    const qint64 size = file.size();
    for (qint64 at = 512; at + JournalHeaderFields <= size; at += 512) {
        file.seek(at);
        const QByteArray later = file.read(JournalHeaderFields);
        const JournalGeometry repeated{number(later, 20), number(later, 24)};
        if (later.startsWith(JournalMagic) && sizesValid(repeated.sectorSize, repeated.pageSize)
            && at % repeated.sectorSize == 0)
            return repeated;
    }
    std::vector<quint32> pageSizes{filePageSize};
    if (powerOfTwoBetween(given.pageSize, 512, 65536))
        pageSizes.insert(pageSizes.begin(), given.pageSize);
    std::vector<quint32> sectorSizes;
    if (powerOfTwoBetween(given.sectorSize, 32, 65536))
        sectorSizes.push_back(given.sectorSize);
    for (quint32 sector = 512; sector <= 65536; sector *= 2)
        sectorSizes.push_back(sector);
    for (const quint32 pageSize : pageSizes) {
        for (const quint32 sectorSize : sectorSizes) {
            if (sizesValid(sectorSize, pageSize) && recordsHold(file, sectorSize, header, {sectorSize, pageSize}))
                return {sectorSize, pageSize};
        }
    }
    return valid ? given : JournalGeometry{};
}

// The value given most often, the last of those given as often.
quint32 mostGiven(const std::vector<quint32>& values)
{
    quint32 most = 0;
    qsizetype times = 0;
    for (const quint32 value : values) {
        const qsizetype count = std::count(values.begin(), values.end(), value);
        if (count >= times) {
            most = value;
            times = count;
        }
    }
    return most;
}

// A page of a tree (interior or leaf, of an index or a table) that holds cells.
bool treePageWithCells(const QByteArray& page)
{
    if (page.size() < 8)
        return false;
    const char kind = page[0];
    return (kind == 2 || kind == 5 || kind == 10 || kind == 13) && qFromBigEndian<quint16>(page.constData() + 3) > 0;
}

// Whether the journal's image of page 1, at `at`, differs from the file's
// page 1 (`page`) under the same change counter, so not yet written by the
// write, only within 512-byte sectors of the journal that are all zeros: a
// sector of the image lost, which the checksum, sampling few bytes, does
// not tell. Another file's page 1 differs elsewhere too.
bool pageOneImageLostASector(const QByteArray& image, qint64 at, const QByteArray& page)
{
    constexpr qint64 DiskSector = 512;
    if (image.size() != page.size() || image == page || number(image, 24) != number(page, 24))
        return false;
    for (qsizetype i = 0; i < image.size(); ++i) {
        if (image[i] == page[i])
            continue;
        const qint64 sector = (at + i) / DiskSector * DiskSector;
        const qsizetype from = qsizetype(std::max<qint64>(sector - at, 0));
        const qsizetype to = qsizetype(std::min<qint64>(sector + DiskSector - at, image.size()));
        if (std::any_of(image.begin() + from, image.begin() + to, [](char byte) { return byte != 0; }))
            return false;
    }
    return true;
}

// Takes a proven image back among the unproven: its checksum holds, yet
// something else tells it is damaged.
void unprove(RollbackJournal& journal, std::vector<RollbackJournal::PageImage>::iterator image)
{
    journal.unprovenPages.push_back(*image);
    journal.proven.erase(image);
    ++journal.unproven;
}

}  // namespace

QByteArray RollbackJournal::image(quint32 page) const
{
    const auto found =
        std::find_if(proven.begin(), proven.end(), [page](const PageImage& image) { return image.page == page; });
    if (found == proven.end())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(found->at))
        return {};
    return file.read(pageSize);
}

RollbackJournal ReadRollbackJournal(const QString& databaseFile)
{
    RollbackJournal journal;
    journal.path = journalOf(databaseFile);
    QFile file(journal.path);
    // The engine reads no journal beside an empty file, nor one whose first byte is zero.
    QFile database(FinalPath(databaseFile));
    if (database.size() == 0 || !file.open(QIODevice::ReadOnly))
        return journal;
    const QByteArray header = file.read(JournalHeaderFields);
    if (header.isEmpty())
        return journal;
    const QByteArray fileHeader = database.open(QIODevice::ReadOnly) ? database.read(FileHeaderSize) : QByteArray();
    const quint32 filePageSize =
        fileHeader.size() == FileHeaderSize && fileHeader.startsWith(DatabaseMagic) ? pageSizeOf(fileHeader) : 0;
    const JournalGeometry geometry = geometryOf(file, header, filePageSize);
    // The engine ignores a journal whose first byte is zero, as one whose
    // first section was never synced (it writes the magic only as it syncs
    // the section, and no page of the section before). One whose first
    // sector was lost after that sync still proves its records: it is read
    // unless the engine's stop there is right (engineStopsAt), or nothing in
    // it proves itself (empty, zeros).
    const bool engineReads = header[0] != 0;
    if (!engineReads && (!geometry.found() || engineStopsAt(file, database, 0, geometry)))
        return journal;
    journal.hot = true;
    // A journal whose sizes cannot be found proves nothing; where its magic
    // is the engine's, its records name pages that cannot be read.
    if (header.size() < JournalHeaderFields || !geometry.found()) {
        journal.recordsLost = header.startsWith(JournalMagic);
        return journal;
    }
    journal.magicHolds = header.startsWith(JournalMagic);
    journal.sizesRead = true;
    journal.headersHold = true;
    journal.pageSize = geometry.pageSize;
    const quint32 sectorSize = geometry.sectorSize;
    const qint64 size = file.size();
    const qint64 recordSize = 8 + qint64(journal.pageSize);
    // A page number beyond the file's end is garbled: the write had the
    // file at least as large as when it began.
    const qint64 filePages = database.size() / journal.pageSize;
    const auto sectorAfter = [&](qint64 at) { return (at + sectorSize - 1) / sectorSize * sectorSize; };
    std::set<quint32> seen;
    std::vector<quint32> originalSizes;
    bool anySynced = false;
    QByteArray section = header;
    for (qint64 headerAt = 0;;) {
        const bool synced = section.startsWith(JournalMagic);
        anySynced = anySynced || synced;
        // A header lost or garbled gives no size.
        if (synced || (number(section, 20) == sectorSize && number(section, 24) == journal.pageSize))
            originalSizes.push_back(number(section, 16));
        const qint64 recordsAt = headerAt + sectorSize;
        const qint64 fits = std::max<qint64>(0, (size - recordsAt) / recordSize);
        quint32 records = number(section, 8);
        // The count holds where the next section's header, or the
        // journal's end, lies where it says the records end; or where the
        // engine stops there and no record of the section lies beyond the
        // count (a count garbled short would have the engine leave those).
        const bool countHolds = records != UncountedRecords && records <= fits && [&] {
            const qint64 counted = recordsAt + records * recordSize;
            const qint64 end = sectorAfter(counted);
            return end >= size || headerKind(file, end, geometry) != HeaderKind::None
                   || (engineStopsAt(file, database, end, geometry) && !recordHolds(file, counted, section, geometry));
        }();
        journal.headersHold = journal.headersHold && synced && countHolds && number(section, 20) == sectorSize
                              && number(section, 24) == journal.pageSize;
        if (!countHolds) {
            // Written without syncs, a section runs to the journal's end;
            // one whose count is damaged runs to the next header. A count
            // beyond the journal's end with no header after it is that of
            // a section cut short.
            if (const qint64 next = nextHeader(file, recordsAt, geometry); next > 0)
                records = quint32((next - recordsAt) / recordSize);
            else if (records == UncountedRecords || !synced || records <= fits)
                records = quint32(std::min<qint64>(fits, UncountedRecords - 1));
        }
        // Each record's page and the nonce its checksum implies, read
        // before the section's nonce is known.
        std::vector<std::pair<quint32, quint32>> read;
        qint64 at = recordsAt;
        if (!file.seek(at))
            break;
        for (quint32 i = 0; i < records; ++i, at += recordSize) {
            const QByteArray record = file.read(recordSize);
            if (record.size() < recordSize) {
                journal.unproven += records - i;
                journal.recordsLost = true;
                break;
            }
            read.emplace_back(number(record, 0), impliedNonce(record, journal.pageSize));
        }
        std::vector<quint32> implied;
        for (const auto& [page, nonce] : read) {
            if (page != 0)
                implied.push_back(nonce);
        }
        const quint32 nonce = sectionNonce(number(section, 12), implied);
        // A nonce other than the header's is damage the engine stops at.
        journal.headersHold = journal.headersHold && nonce == number(section, 12);
        at = recordsAt;
        for (const auto& [page, implies] : read) {
            const qint64 imageAt = at + 4;
            at += recordSize;
            if (page == 0 || implies != nonce) {
                ++journal.unproven;
                if (page > 0 && page <= filePages)
                    journal.unprovenPages.push_back({page, imageAt});
                else
                    journal.recordsLost = true;
                continue;
            }
            // A page beyond both the file and the size it had when the write
            // began is no page the write changed: its number is garbled (the
            // checksum covers the image only), and the engine skips the
            // record, leaving the page it was taken from as the write left it.
            if (page > std::max<qint64>(filePages, number(section, 16))) {
                ++journal.unproven;
                journal.recordsLost = true;
                continue;
            }
            if (seen.insert(page).second) {
                journal.proven.push_back({page, imageAt});
                continue;
            }
            // A write puts a page in its journal once: a page named twice
            // is one record's number damaged, and which one is not known,
            // nor the page its image was taken from.
            if (const auto earlier = std::ranges::find(journal.proven, page, &RollbackJournal::PageImage::page);
                earlier != journal.proven.end())
                unprove(journal, earlier);
            journal.unprovenPages.push_back({page, imageAt});
            ++journal.unproven;
            journal.recordsLost = true;
        }
        if (records > 0) {
            headerAt = sectorAfter(at);
        } else {
            // A damaged header with no whole record after it: the sections
            // after it still count.
            headerAt = synced ? 0 : nextHeader(file, headerAt + 1, geometry);
            if (headerAt == 0)
                break;
        }
        if (headerAt >= size) {
            // Ending between the records and the next sector, the journal
            // was cut where a later section's header began.
            journal.recordsLost = journal.recordsLost || size > at;
            break;
        }
        file.seek(headerAt);
        section = file.read(JournalHeaderFields);
        if (headerKind(file, headerAt, geometry) != HeaderKind::Synced) {
            // A section never synced decides nothing, whole or not.
            if (engineStopsAt(file, database, headerAt, geometry))
                break;
            // A section whose header is damaged is read as the first is
            // where its records prove themselves: it runs to the next
            // header. Else (a count garbled, a section of one record) the
            // pages from here to the next header are not known.
            if (!recordsHold(file, headerAt + sectorSize, section, geometry)) {
                journal.recordsLost = true;
                headerAt = nextHeader(file, headerAt + 1, geometry);
                if (headerAt == 0 || headerKind(file, headerAt, geometry) != HeaderKind::Synced)
                    break;
                file.seek(headerAt);
                section = file.read(JournalHeaderFields);
            }
        }
    }
    if (!engineReads && !anySynced && journal.proven.empty()) {
        RollbackJournal nothing;
        nothing.path = journal.path;
        return nothing;
    }
    // Where headers disagree on the size the file had (a field flipped: no
    // checksum covers a header), a size past the file's end is none the
    // write began at: without auto-vacuum a write never shrinks the file
    // before its commit.
    std::vector<quint32> possible;
    if (std::ranges::any_of(originalSizes, [&](quint32 pages) { return pages != originalSizes.front(); }))
        std::ranges::copy_if(originalSizes, std::back_inserter(possible),
                             [&](quint32 pages) { return pages <= filePages; });
    journal.originalPages = mostGiven(possible.empty() ? originalSizes : possible);
    // An image of page 1 that lost a sector is damaged, however its
    // checksum holds: the file's page 1 is still as it was.
    const auto pageOne = std::find_if(journal.proven.begin(), journal.proven.end(),
                                      [](const RollbackJournal::PageImage& image) { return image.page == 1; });
    if (pageOne != journal.proven.end() && database.seek(0)
        && pageOneImageLostASector(journal.image(1), pageOne->at, database.read(journal.pageSize)))
        unprove(journal, pageOne);
    // A single header's size, or none where the only header was lost, is
    // checked against the image of page 1, whose own header gives the size
    // the file had (where that size is valid).
    const QByteArray first = journal.image(1);
    if (originalSizes.size() <= 1 && first.size() >= FileHeaderSize && number(first, 92) == number(first, 24)
        && number(first, 28) > 0)
        journal.originalPages = number(first, 28);
    // With no image of page 1 the write had not changed page 1, whose
    // header (where valid) still gives the size the file had. A single
    // header's size one bit from it, every record's page within it, is
    // that size flipped.
    if (first.isEmpty() && originalSizes.size() == 1 && filePageSize != 0
        && number(fileHeader, 92) == number(fileHeader, 24) && number(fileHeader, 52) == 0) {
        const quint32 had = number(fileHeader, 28);
        const auto within = [&](const RollbackJournal::PageImage& image) { return image.page <= had; };
        if (std::popcount(had ^ journal.originalPages) == 1 && std::ranges::all_of(journal.proven, within)
            && std::ranges::all_of(journal.unprovenPages, within))
            journal.originalPages = had;
    }
    journal.headersHold = journal.headersHold
                          && std::all_of(originalSizes.begin(), originalSizes.end(),
                                         [&](quint32 pages) { return pages == journal.originalPages; });
    return journal;
}

JournalStanding JudgeJournal(const QString& databaseFile, const RollbackJournal& journal)
{
    if (!journal.hot)
        return JournalStanding::None;
    const JournalStanding own = journal.whole() ? JournalStanding::Whole : JournalStanding::Damaged;
    QFile file(FinalPath(databaseFile));
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(FileHeaderSize) : QByteArray();
    // A file whose header is damaged tells nothing to compare with.
    if (header.size() < FileHeaderSize || !header.startsWith(DatabaseMagic) || !journal.headerProven())
        return own;
    if (journal.pageSize != pageSizeOf(header))
        return JournalStanding::Foreign;
    // The size the file's header gives, where it is valid (written with the
    // change counter it holds). Without auto-vacuum a write never shrinks
    // the file, and it changes page 1, which holds that size, only after
    // putting page 1's image in its journal.
    const bool sizeValid = number(header, 92) == number(header, 24) && number(header, 28) > 0;
    const bool autoVacuum = number(header, 52) != 0;
    if (sizeValid && !autoVacuum && number(header, 28) < journal.originalPages)
        return JournalStanding::Foreign;
    const QByteArray first = journal.image(1);
    if (first.isEmpty()) {
        // Whole, the journal tells the write never changed page 1: the
        // file's header is as it was when the write began.
        return journal.whole() && sizeValid && number(header, 28) != journal.originalPages ? JournalStanding::Foreign
                                                                                           : own;
    }
    // Page 1 as it was when the write began, of the same kind of file and
    // of the size the journal's header gives. The engine writes page 1 back
    // only with the change counter one above the image's: until then the
    // file's page 1 is the image byte for byte, and after it the schema on
    // it is the image's while the schema's cookie is.
    if (!first.startsWith(DatabaseMagic) || !unchangeableFieldsEqual(first, header)
        || (number(first, 92) == number(first, 24) && number(first, 28) != journal.originalPages))
        return JournalStanding::Foreign;
    file.seek(0);
    const QByteArray page = file.read(journal.pageSize);
    const quint32 raised = number(header, 24) - number(first, 24);
    const bool sameSchema = number(header, 40) == number(first, 40);
    if (raised == 0 ? page != first
                    : raised != 1 || (sameSchema && page.mid(FileHeaderSize) != first.mid(FileHeaderSize)))
        return JournalStanding::Foreign;
    return own;
}

JournalStanding JudgeJournal(const QString& databaseFile)
{
    return JudgeJournal(databaseFile, ReadRollbackJournal(databaseFile));
}

bool FitsTheFileButForPageOne(const QString& databaseFile, const RollbackJournal& journal)
{
    const QByteArray first = journal.image(1);
    if (!journal.whole() || first.size() < FileHeaderSize || !first.startsWith(DatabaseMagic)
        || pageSizeOf(first) != journal.pageSize || journal.originalPages == 0
        || (number(first, 92) == number(first, 24) && number(first, 28) != journal.originalPages))
        return false;
    QFile file(FinalPath(databaseFile));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(FileHeaderSize);
    const bool headerWhole =
        header.size() == FileHeaderSize && header.startsWith(DatabaseMagic) && number(header, 92) == number(header, 24);
    return !headerWhole || number(header, 24) - number(first, 24) <= 1;
}

bool ShorterThanTheWriteLeaves(const QString& databaseFile, const RollbackJournal& journal)
{
    const QByteArray first = journal.image(1);
    const bool autoVacuum = first.size() >= FileHeaderSize && number(first, 52) != 0;
    return !autoVacuum && QFileInfo(FinalPath(databaseFile)).size() < qint64(journal.originalPages) * journal.pageSize;
}

bool HoldsAPageTheWriteHadNotWritten(const QString& databaseFile, const RollbackJournal& journal)
{
    QFile journalFile(journal.path);
    QFile file(FinalPath(databaseFile));
    if (journal.pageSize == 0 || !journalFile.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 filePages = file.size() / journal.pageSize;
    for (const RollbackJournal::PageImage& image : journal.proven) {
        if (image.page < 2 || image.page > filePages || !journalFile.seek(image.at))
            continue;
        const QByteArray held = journalFile.read(journal.pageSize);
        if (treePageWithCells(held) && file.seek(qint64(image.page - 1) * journal.pageSize)
            && file.read(journal.pageSize) == held)
            return true;
    }
    return false;
}

QString SetAsideForeignJournal(const QString& databaseFile, QString* error)
{
    const QString journal = journalOf(databaseFile);
    QFile file(journal);
    if (!file.exists())
        return {};
    const QString setAside = DatedNameBeside(journal, QStringLiteral("foreign"));
    if (!file.rename(setAside)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return setAside;
}

bool PutBackProvenPages(const QString& path, const RollbackJournal& journal)
{
    QFile journalFile(journal.path);
    QFile file(path);
    if (!journalFile.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadWrite))
        return false;
    quint32 highest = 0;
    for (const RollbackJournal::PageImage& image : journal.proven) {
        highest = std::max(highest, image.page);
        if (!journalFile.seek(image.at) || !file.seek(qint64(image.page - 1) * journal.pageSize))
            return false;
        const QByteArray bytes = journalFile.read(journal.pageSize);
        if (bytes.size() != qsizetype(journal.pageSize) || file.write(bytes) != bytes.size())
            return false;
    }
    // Pages the write added go; a size below a page the journal holds is no
    // size of that file, nor one past its end (a write never shrinks it).
    const qint64 originalSize = qint64(journal.originalPages) * journal.pageSize;
    if (journal.headerProven() && journal.originalPages >= highest && journal.originalPages > 0
        && originalSize < file.size() && !file.resize(originalSize))
        return false;
    return file.flush();
}

}  // namespace brivna
