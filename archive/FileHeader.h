#pragma once
// The header of a database file (the first 100 bytes of SQLite's file format,
// version 3) read by the program itself, so that a file whose header the
// engine refuses can still be repaired: a byte of the magic text, the page
// size, the reserved bytes per page, the payload fractions, the text encoding
// or the read version changed,
// the header or all of page 1 zeroed, or a page count above what the file
// holds (a file cut short).
//
// Each field is taken from the header where it is sane and otherwise found
// from the pages themselves: the page size is the one at which the most pages
// begin with a b-tree page header that holds together, the text encoding the
// one the schema's statements are written in. Where page 1 itself is no
// b-tree page, the schema table's leaf pages are found among the others and
// page 1 is made anew as the interior page above them.
//
// The file read is never written: a mended copy is written beside it (see
// WriteMendedCopy) and the repair reads that.

#include "archive/FileSteps.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brivna {

// What was found wrong in a file's header.
enum class HeaderFault {
    MagicText,         // not "SQLite format 3"
    PageSize,          // not a page size, or not the pages' own
    FormatVersions,    // the write or read version is neither 1 nor 2
    PayloadFractions,  // not 64, 32 and 32
    PageCount,         // above the whole pages the file holds: cut short, or the count damaged
    SchemaFormat,      // neither 1, 2, 3 nor 4
    PageOne,           // page 1 is no b-tree page: the schema table's root was made anew
    TextEncoding,      // not the encoding the schema is written in
    ReservedBytes,     // bytes reserved at the end of each page: the program's files reserve none
    EndsWithinAPage,   // the file's length is no whole number of pages: cut short within a page
};

// A fault as a check's findings name it, in the engine's language (English).
QString HeaderFaultFinding(HeaderFault fault);

struct FileHeader {
    int pageSize = 0;
    qint64 pageCount = 0;  // whole pages the file holds
    quint32 firstFreeTrunk = 0;
    quint32 textEncoding = 1;  // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
    std::vector<HeaderFault> faults;
    // The bytes the header should hold, the page count among them.
    QByteArray mended;
    // Where page 1 is to be made anew: the schema table's leaf pages found,
    // in rowid order, each with the largest rowid on it; none where the file
    // is cut short before them, and page 1 is made an empty leaf.
    std::vector<std::pair<quint32, qint64>> schemaLeaves;

    bool needsMending() const { return !faults.empty(); }
    bool remakesPageOne() const
    {
        return std::find(faults.begin(), faults.end(), HeaderFault::PageOne) != faults.end();
    }
};

// Reads the header of the file at `path` and, where it is damaged, what the
// pages tell instead. Nothing when the file cannot be read or holds no page
// of any size that holds together. `tick` is called now and then during a
// long search. With `remakePageOne` page 1 is made anew also where it holds
// together (the schema's tree cannot be read below it).
std::optional<FileHeader> ReadFileHeader(const QString& path, const std::function<void()>& tick = {},
                                         bool remakePageOne = false);

// Whether the file at `path`, whose header holds together, holds another
// program's data base: one the engine reads whole whose schema declares not
// one of the program's tables. A household whose schema lost its rows is no
// such file: its pages then lie outside every tree the schema declares,
// which the engine's check finds. Only reads the file.
bool HoldsOtherDataBase(const QString& path);

// Whether the rows of the schema that the pages of the file at `path` hold
// (page 1 where it is a leaf, and the schema's leaves among the others),
// read as `header` tells, declare tables and none of the program's: another
// program's data base, cut short or with its header damaged.
bool DeclaresOtherTablesAlone(const QString& path, const FileHeader& header);

// The one test of a file that holds no data base of the program, whatever
// program meets it (Brivna's start, the verdict, the repair), given its
// header as read: not one page of it holds together at any page size and
// it does not begin the program's page 1 (empty, cut within its header,
// text, random bytes), or it holds another program's data base, whole or
// with its header damaged (cut short). A file whose page 1 is the
// program's is its data base however short: its header alone damaged, or
// cut before the schema's leaves, it still holds its pages, which a repair
// mends.
inline bool HoldsNoDataBase(const QString& path, const std::optional<FileHeader>& header)
{
    return !header || (header->needsMending() ? DeclaresOtherTablesAlone(path, *header) : HoldsOtherDataBase(path));
}
inline bool HoldsNoDataBase(const QString& path, const std::function<void()>& tick = {})
{
    return HoldsNoDataBase(path, ReadFileHeader(path, tick));
}

// Writes into `copy` (an empty file of the program's own) the whole pages of
// the file at `path` with the mended header, and page 1 made anew where it
// is to be: an interior page with the schema table's leaves under it.
bool WriteMendedCopy(const QString& path, const FileHeader& header, const QString& copy, FileStepError* error,
                     const std::function<void()>& tick = {});

// Adds a page of zeros at the end of a file of whole pages with a sound
// header (a copy of the program's own) and counts it in the header; its
// number. A tree whose root stands there reads as damaged from its root down.
std::optional<qint64> AppendEmptyPage(const QString& copy, FileStepError* error);

// Makes page 1 of a file with a sound header (a copy of the program's own)
// an empty leaf of the schema table and drops the list of free pages, so
// that the engine writes a schema anew into pages it adds at the end. The
// pages of the old schema's tree, and the free ones, are then reached by no
// tree.
bool ClearSchemaTree(const QString& copy, FileStepError* error);

// Before the engine writes into a copy of the program's own with a sound
// header: the fields of the header that lead its writes are made to hold
// what the pages hold. A list of free pages that does not hold together
// (a page number beyond the file, a page listed twice, another count of
// pages than it lists) is dropped, as ClearSchemaTree drops it, so that the
// engine adds the pages it needs at the end; auto-vacuum's pointer map is no
// longer declared (the largest root page, bytes 52-55) where page 2 is not
// its first page, so that the engine writes no entry of it over a page of
// the file's. Whether the copy could be written.
bool LeadWritesByThePages(const QString& copy, FileStepError* error);

}  // namespace brivna
