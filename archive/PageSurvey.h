#pragma once
// What PageSalvage finds in a file, and how: the survey shared by the files
// that do its parts. PageWalks.cpp walks the tables' and the indexes' trees,
// PageLooseLeaves.cpp gives the leaves no tree reaches to their tables and
// decides their rows, PageSalvage.cpp takes the steps and reads the leaves.

#include "archive/IndexEntryQueries.h"
#include "archive/PageFormat.h"
#include "archive/PageRecords.h"
#include "archive/PageSalvage.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brivna {

struct PageSalvage::Survey {
    struct Tree {
        TableShape shape;
        std::vector<qint64> leaves;          // reached from the root, in rowid order
        std::vector<SoundStretch> leafRows;  // the rowids below each of them and how many rows it holds
        std::vector<RowidRange> leafCells;   // the rowids from its first cell to its last, of each of them
        std::vector<RowidRange> damaged;
        // Stretches between the rows of two neighbouring leaves of `leaves`
        // (or past the first or last) where a loose leaf that fits the table
        // lies: a page above them that lost cells (a count made smaller)
        // leads to fewer children and still reads whole. The index entries
        // of their rows are read as those of damaged ranges.
        std::vector<RowidRange> unreached;
        std::vector<qint64> given;  // leaves no tree reaches, given to this table
        // Its tree, or an index's, leads to a page past the file's last: pages
        // of it were lost with the end of a file cut short.
        bool leadsPastTheEnd = false;
        // Leaves its tree reaches whose cells do not hold together, with the
        // rowids they may hold.
        struct Broken {
            qint64 page = 0;
            RowidRange rowids;
            bool foreign = false;     // a record on it has another layout than the table's
            qint64 cells = 0;         // of a foreign one
            bool headerLost = false;  // its own header is no b-tree page's: its cells are sought by their bytes
        };
        std::vector<Broken> broken;

        // What the table's indexes hold, read from their pages.
        struct Index {
            QString name;
            qint64 rootPage = 0;
            std::vector<int> columns;  // the table's column of each indexed column
            bool whole = true;         // its tree held together throughout
            // A page of it holds entries of another layout, or its root is
            // another index's: no witness of its table's rows.
            bool misshapen = false;
            // By page: the leaves read whole under pages that held together.
            // Each holds every entry between the entries of those pages on
            // either side of it; empty where there is none.
            std::vector<bool> coveringLeaves;
        };
        struct Indexed {
            std::vector<std::optional<QVariant>> values;  // by column of the table, where an entry holds it
            bool disagree = false;                        // two entries hold different values for a column
        };
        std::vector<Index> indexes;
        bool indexWhole = false;     // an index read whole: it holds every live row
        bool indexCovers = false;    // an index has intact leaves that tell rows apart
        std::set<qint64> ambiguous;  // rows whose copies on given pages differ

        // Whether the index entries of the row are read: it lies in a
        // damaged range or an unreached stretch.
        bool inDoubt(qint64 rowid) const;
        // The damaged range, or else the unreached stretch, that holds every
        // rowid of `rowids`; nothing where none does.
        std::optional<RowidRange> doubtfulRangeOf(RowidRange rowids) const;
        // The stretch between the rows of the neighbouring leaves of
        // `leaves` that holds every rowid of `rowids`; nothing where the rows
        // of one of them lie within `rowids`.
        std::optional<RowidRange> stretchBetweenLeaves(RowidRange rowids) const;
        // Notes an unreached stretch as damaged: the bounds of the leaves
        // beside it, which the tree gave them with the page lost, end at it.
        void markDamaged(RowidRange stretch);
    };
    // What the index entries hold of some of a table's rows, by rowid.
    using IndexedRows = std::map<qint64, Tree::Indexed>;
    // What a table's index entries say of a row read from a page.
    enum class Agreement { NotHeld, Agrees, Differs, EntriesDisagree };
    // What becomes of a row of a given page.
    enum class Verdict { Keep, KeepUndecided, Drop, Found };

    PageFile file;
    std::vector<Tree> trees;
    std::vector<quint8> claims;          // whether the first walk met each page once (1) or more often (2)
    std::vector<quint8> indexClaims;     // the same for the walks of the indexes
    std::vector<bool> reached;           // pages of the trees as far as they hold together
    std::vector<bool> indexPages;        // pages the first walk of the indexes read as theirs
    std::vector<bool> free;              // on the list of free pages
    std::vector<qint64> looseLeaves;     // table leaves no tree reaches that are not on that list
    std::vector<int> owners;             // the tree whose walk met each page (or whose index's did), -1 for none
    bool freeListWhole = false;          // that list was read to its end and holds as many pages as the header says
    std::map<QString, qint64> counters;  // the id counter of each table that keeps one
    KeptRowCheck kept;
    bool changeUnbounded = false;  // see PageSalvage's constructor
    QString path;
    // The entries the walks of the indexes noted of the rows of damaged tables.
    std::unique_ptr<IndexEntryStore> entries;

    // The survey's steps, in the order they are taken (PageSalvage.cpp).
    void addTrees(const std::vector<TableShape>& tables);
    void walkTrees();
    void walk(Tree& tree, qint64 number, RowidRange range, int depth, bool claiming);
    void claimIndexPages();
    void findLooseLeaves();
    void readIndexes();
    // Marks the indexes whose root the schema gives another index as well
    // and whose tree is not known by its entries to be theirs.
    void markIndexesUnderOthersRoots();
    // What one reading walk of an index finds, kept apart from the walks
    // that run beside it: the entries of rows under damaged pages, noted in
    // `store` a batch at a time, and the pages it met that other walks met
    // as well.
    struct IndexWalk {
        IndexEntryStore* store = nullptr;
        int table = 0;  // the tree's place among the trees
        int index = 0;  // the index's place among its tree's
        std::vector<IndexEntryStore::Entry> pending;
        bool lost = false;  // entries could not be kept
        std::vector<qint64> shared;
        // The rows whose entries it notes; those under damaged pages where none.
        const std::set<qint64>* wanted = nullptr;
        void keepPending();
    };
    // What the entries kept in `store` hold of each of the tree's rows within
    // `rowids`, in rowid order, one index's entries joined after another's as
    // the walks met them.
    void readIndexed(IndexEntryStore& store, const Tree& tree, RowidRange rowids,
                     const std::function<void(qint64 rowid, const Tree::Indexed& entries)>& visit) const;
    // Joins what the entries of one index hold of a row to what those of the
    // indexes before it held.
    static void joinIndex(Tree::Indexed& row, const Tree::Indexed& ofIndex);
    // What the survey's walks found of the tree's rows of `rows` and of `rowids`.
    IndexedRows indexedOf(const Tree& tree, const std::vector<SalvagedRow>& rows,
                          std::vector<qint64> rowids = {}) const;
    // The row rebuilt from what the entries hold of it, as rowsFromIndexes gives it.
    static std::optional<QVariantList> rowOf(const Tree& tree, qint64 rowid, const Tree::Indexed& entries);
    // `found` is null for the first walk, which only counts the pages met.
    void walkIndex(Tree& tree, Tree::Index& index, qint64 number, int depth, IndexWalk* found, bool bounded);
    static std::optional<QVariantList> entryOf(const Tree& tree, const Tree::Index& index, const SalvagedRow& row);
    bool coveredByAnIndex(const Tree& tree, const SalvagedRow& row) const;
    struct EntryPlace {
        qint64 leaf = 0;
        bool held = false;  // an interior page on the way holds the entry itself
        // The entries of the interior pages on either side of the leaf, where
        // there are: every entry of the leaf lies between them.
        std::optional<QVariantList> after, before;
    };
    std::optional<EntryPlace> placeOf(const Tree::Index& index, const QVariantList& entry) const;
    enum class Holding { Held, Lacking, Unread };
    Holding holding(const Tree& tree, const Tree::Index& index, const SalvagedRow& row) const;
    bool confirmedByIndexes(const Tree& tree, const SalvagedRow& row) const;
    // A loose leaf given to a table, and one that fits more than one table.
    struct Candidate {
        Tree* tree;
        qint64 page;
        RowidRange rowids;
        bool overlaps = false;
    };
    struct Undecided {
        qint64 page;
        RowidRange rowids;
        std::vector<Tree*> fitting;
    };
    void noteAmbiguousRows(const std::vector<Candidate>& given);
    void decideTwinsByRowids(std::vector<Candidate>& candidates, std::vector<Undecided>& open) const;
    static bool addIndexEntry(const Tree& tree, const Tree::Index& index, const StoredFields& fields,
                              TextEncoding encoding, QByteArrayView record, IndexWalk& walk);
    void markFreePages();
    void readCounters();
    void refuseLeavesAboveCounters();
    std::optional<qint64> counterOf(const Tree& tree) const;
    bool recordsFitLayout(const QByteArray& bytes, const std::vector<LeafCell>& cells, const TableShape& shape) const;
    bool entriesFitIndex(const QByteArray& bytes, const TreePage& page, const Tree& tree,
                         const Tree::Index& index) const;
    Verdict verdictOnLooseRow(const Tree& tree, const SalvagedRow& row, const IndexedRows& indexed) const;
    static std::optional<Verdict> verdictOfIndexes(const Tree& tree, const SalvagedRow& row,
                                                   const IndexedRows& indexed);
    void giveUnreachedLeaves();
    bool givesARow(const Tree& tree, qint64 page) const;
    Tree* ownerByIndexes(const std::vector<Tree*>& fitting, const SalvagedLeaf& leaf) const;
    static Agreement agreement(const Tree& tree, const SalvagedRow& row, const IndexedRows& indexed);
    Verdict verdictOnGivenRow(const Tree& tree, const SalvagedRow& row, const IndexedRows& indexed) const;
    std::optional<QByteArray> payloadOf(const QByteArray& page, const LeafCell& cell, bool partly = false) const;
    std::optional<QVariantList> recordOf(const QByteArray& page, const LeafCell& cell) const;
    void notePartlyRead(const QByteArray& page, const LeafCell& cell, SalvagedLeaf* leaf) const;
    // Nothing for a leaf that cannot be read, or that `held` passes over.
    std::optional<SalvagedLeaf> readLeaf(qint64 number, const HeldLeaf& held = {}) const;
    // A leaf of the table's tree whose cells do not hold together, read cell
    // by cell: of each cell its pointers list, the record (nothing where it
    // cannot be read) and whether the cell lies in its place as far as the
    // page tells: no other cell listed shares its bytes, its record fits the
    // table, and its rowid lies inside the leaf's and between those of the
    // cells listed before and after it.
    struct BrokenCells {
        QByteArray bytes;
        LooseCells cells;
        std::vector<std::optional<QVariantList>> records;
        std::vector<bool> inPlace;
    };
    std::optional<BrokenCells> readBrokenCells(const Tree& tree, const Tree::Broken& broken) const;
    std::optional<SalvagedLeaf> readBrokenLeaf(const Tree& tree, const Tree::Broken& broken) const;
    const Tree* find(const QString& table) const;
    Tree* find(const QString& table) { return const_cast<Tree*>(std::as_const(*this).find(table)); }
};

}  // namespace brivna
