#include "core/platform/DataFileJournal.h"

#include "core/platform/TemporaryNames.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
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
    if (QFileInfo(FinalPath(databaseFile)).size() == 0 || !file.open(QIODevice::ReadOnly))
        return journal;
    const QByteArray header = file.read(JournalHeaderFields);
    if (header.isEmpty() || header[0] == 0)
        return journal;
    journal.hot = true;
    if (header.size() < JournalHeaderFields)
        return journal;
    journal.magicHolds = header.startsWith(JournalMagic);
    journal.originalPages = number(header, 16);
    const quint32 sectorSize = number(header, 20);
    journal.pageSize = number(header, 24);
    journal.sizesRead = powerOfTwoBetween(sectorSize, 32, 65536) && powerOfTwoBetween(journal.pageSize, 512, 65536);
    if (!journal.sizesRead)
        return journal;

    const qint64 size = file.size();
    const qint64 recordSize = 8 + qint64(journal.pageSize);
    std::set<quint32> seen;
    for (qint64 headerAt = 0;;) {
        const QByteArray section =
            headerAt == 0 ? header : (file.seek(headerAt) ? file.read(JournalHeaderFields) : QByteArray());
        // A later section counts only where its header was written whole,
        // which comes before any of its pages reaches the file.
        if (section.size() < JournalHeaderFields || (headerAt > 0 && !section.startsWith(JournalMagic)))
            break;
        qint64 at = headerAt + sectorSize;
        const qint64 fits = std::max<qint64>(0, (size - at) / recordSize);
        quint32 records = number(section, 8);
        // Written without syncs, a section runs to the journal's end; one
        // whose header was damaged is read as far as its records fit.
        if (records == 0xffffffff || (headerAt == 0 && !journal.magicHolds && records > fits))
            records = quint32(std::min<qint64>(fits, 0xfffffffe));
        const quint32 nonce = number(section, 12);
        if (!file.seek(at))
            break;
        for (quint32 i = 0; i < records; ++i, at += recordSize) {
            const QByteArray record = file.read(recordSize);
            if (record.size() < recordSize) {
                journal.unproven += records - i;
                break;
            }
            const quint32 page = number(record, 0);
            const QByteArray image = record.mid(4, journal.pageSize);
            if (page == 0 || number(record, 4 + journal.pageSize) != checksum(nonce, image)) {
                ++journal.unproven;
                continue;
            }
            if (seen.insert(page).second)
                journal.proven.push_back({page, at + 4});
        }
        if (records == 0)
            break;
        headerAt = (at + sectorSize - 1) / sectorSize * sectorSize;
    }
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
    // Pages the write added go; a size below a page the journal holds is no size of that file.
    if (journal.headerProven() && journal.originalPages >= highest && journal.originalPages > 0
        && !file.resize(qint64(journal.originalPages) * journal.pageSize))
        return false;
    return file.flush();
}

}  // namespace brivna
