#pragma once
// The rollback journal a write that did not finish leaves beside a database
// file, read without the engine. The engine rolls such a journal back into
// whatever file stands beside it as soon as that file is first read, and
// ignores (and deletes) one whose header it does not recognise, leaving the
// unfinished write's pages in the file. So before the file is opened, each
// program decides from the journal itself:
// - whether it can belong to the file at all: the size and page size the
//   file had when the write began, and the image of page 1 the journal
//   holds, against the file's own header. One that cannot is set aside
//   under a name of its own, kept, and never rolled in;
// - whether the engine would roll all of it back: a journal whose header
//   is damaged, a record or a sector of it lost or garbled, or that was cut
//   short, still proves the pages it holds whole, which a repair puts back
//   itself. Each record proves itself: its checksum is its section's nonce
//   plus sampled bytes of its page, so where a header is lost or garbled
//   the nonce is the value the section's records agree on (the sizes those
//   at which they agree; a section of one record proves nothing without its
//   header, each has a nonce of its own), and a record that fails it is
//   damage, never a
//   sign of another file's journal, after which the records that follow
//   still prove themselves (where the engine's roll-back stops).
// - whether its first sector was lost: the engine ignores a journal whose
//   first byte is zero, as that of a write whose first section was never
//   synced (see below), and opens the file as it stands; one whose first
//   section was synced and whose pages reached the file is read all the
//   same, and is the file's own damaged. One that is empty, all zeros, or
//   holds no record that proves itself is nothing.
//
// The journal's layout: a header of one sector (magic, the number of page
// records, the checksum's nonce, the file's size in pages when the write
// began, the sector size, the page size), then the records, each the page's
// number, its image and a checksum; a journal of a write that spilled pages
// more than once holds more such sections, each beginning on a sector. The
// engine writes a section's magic and count only as it syncs the section,
// before any of its pages reaches the file, and its roll-back ends at a
// header without the magic, counting as complete. So a last section whose
// magic and count are zero (never written, or the header's sector lost to
// a power cut), with no section begun after it (the engine begins one only
// after syncing the one before) and every page its records name still in
// the file as they hold it, was never synced and decides nothing; a synced
// last section that lost its header since has its pages changed in the
// file, and is damage. A section whose header is damaged runs to the next
// header. Every header repeats the sizes and the file's size when the write
// began, so a damaged first header is read from a later one; where there is
// none, the file's own page size and the sector size at which the records
// prove themselves stand in for damaged sizes.

#include <QByteArray>
#include <QString>

#include <vector>

namespace brivna {

struct RollbackJournal {
    // One page as it was before the write, its checksum holding: the
    // page's number and where its image lies in the journal.
    struct PageImage {
        quint32 page = 0;
        qint64 at = 0;
    };

    QString path;
    // There, and it decides: the engine would read it (its first byte not
    // zero), or its first sector was lost after its first section was synced.
    bool hot = false;
    bool magicHolds = false;  // the first header's magic is the engine's
    bool sizesRead = false;   // the journal's sector and page sizes were found
    // Every header holds the engine's magic, the journal's sizes, the file's
    // size the others give and a count of the records that follow it.
    bool headersHold = false;
    quint32 originalPages = 0;
    quint32 pageSize = 0;
    std::vector<PageImage> proven;
    // Records the headers count that are cut off or whose checksum fails.
    quint32 unproven = 0;
    // The pages those of them that were read name, with where their
    // damaged images lie: the write may have changed those pages, and the
    // journal cannot put them back, though what can be read of an image
    // still tells which rows the page held before the write.
    std::vector<PageImage> unprovenPages;
    // Records were lost that name no page one can read (the journal cut
    // short within a section, a header or a page number garbled): the
    // pages the write changed are not all known.
    bool recordsLost = false;

    // The engine rolls back every record: the header is its own and every
    // record it counts is there whole.
    bool whole() const { return hot && headersHold && unproven == 0 && !recordsLost; }
    // Every record it holds proves itself and names its page, though a
    // header may not hold: all of it can be put back.
    bool everyRecordProven() const { return hot && sizesRead && unproven == 0 && !recordsLost; }
    // The header's numbers are the journal's own: its magic holds, or a
    // record checks out with the nonce beside them.
    bool headerProven() const { return sizesRead && (magicHolds || !proven.empty()); }
    // The image of `page`, empty where the journal proves none.
    QByteArray image(quint32 page) const;
};

// Reads the journal beside the database file `databaseFile` (where that is
// a symbolic link, beside the file it points to). Only reads.
RollbackJournal ReadRollbackJournal(const QString& databaseFile);

enum class JournalStanding {
    None,     // no journal the engine would read: the file is as its last write left it
    Whole,    // the file's own, which the engine rolls back whole
    Damaged,  // the file's own as far as can be told, but the engine would not roll all of it back
    Foreign,  // cannot belong to the file
};

// What the journal beside `databaseFile` is to that file. Only reads.
JournalStanding JudgeJournal(const QString& databaseFile, const RollbackJournal& journal);
JournalStanding JudgeJournal(const QString& databaseFile);

// Whether a journal may be the file's own whatever the file's page 1 says:
// whole, it holds an image of page 1 (which its roll-back puts back whole,
// torn or rotted fields and all) of a file of the journal's page size and
// of the size the write began at. Only a page 1 whole by its own header (its
// change counter and the number it is valid for alike) tells against it,
// where that counter lies more than one write past the image's: writes were
// committed since, and the journal is no longer hot. What the roll-back
// makes of the file decides the rest. Only reads.
bool FitsTheFileButForPageOne(const QString& databaseFile, const RollbackJournal& journal);

// Whether the file holds fewer pages than a write begun at the size the
// journal gives leaves: without auto-vacuum a write never shrinks the file
// before it commits, so the file was cut short since, or the journal is a
// larger file's. Only reads.
bool ShorterThanTheWriteLeaves(const QString& databaseFile, const RollbackJournal& journal);

// Whether the file holds, byte for byte as the journal holds it, a page of
// a tree (with at least one cell) other than page 1: a page the write had
// journaled but not yet written. The journal of a write stopped before its
// commit holds every page it changed as it was before; those still in the
// write's cache never reached the file. Another household's pages hold its
// own rows, and the page numbers, rowids and keys that lead to them: even
// where the same program laid its trees out alike, page for page, no such
// page of it lies in this file as it holds it, bar a page of what every
// household holds alike (the program's texts, the name days). Only reads.
bool HoldsAPageTheWriteHadNotWritten(const QString& databaseFile, const RollbackJournal& journal);

// Renames a journal that cannot belong to the file beside it to a dated name
// of its own ("fendro-foreign-2024-05-01-153012.fns-journal"), where the
// engine never looks for a journal: the path it now has, or empty where
// there was none to set aside or the rename failed (`error` then says why).
QString SetAsideForeignJournal(const QString& databaseFile, QString* error = nullptr);

// Writes every page image the journal proves into the file at `path` and
// cuts the file to the size it had when the write began, as the engine's
// roll-back does; false where the file cannot be written.
bool PutBackProvenPages(const QString& path, const RollbackJournal& journal);

}  // namespace brivna
