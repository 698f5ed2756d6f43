#pragma once
// A set of rowids held in about a bit each where they lie close together, as
// the ids a table's counter gives do: a million take some 128 KB, where a
// vector of them takes 8 MB. Rowids far apart cost two bytes each and a
// little for each stretch of 65 536 ids that holds any. They go in in
// ascending order, as the engine reads a table by rowid. Once all are in,
// each rowid held can be marked, in about a bit more each: what another
// reading met of them.

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace brivna {

class RowidSet {
public:
    // Adds a rowid above every one held so far; false, and nothing added,
    // for one that is not.
    bool append(qint64 rowid);
    bool contains(qint64 rowid) const;
    // Marks a rowid held; true the first time, false for one not held or
    // marked before. No rowid may be appended after the first mark.
    bool mark(qint64 rowid);
    bool isMarked(qint64 rowid) const;
    // How many rowids are marked.
    qint64 marked() const { return marked_; }
    void clearMarks();
    qint64 size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The lowest and highest rowid held; only for a set that is not empty.
    qint64 lowest() const { return lowest_; }
    qint64 highest() const { return highest_; }

private:
    // The rowids that share all but their lowest 16 bits: those low bits,
    // in order, while there are few, then one bit for each of the 65 536.
    struct Block {
        qint64 high = 0;
        std::vector<quint16> low;
        std::vector<quint64> bits;
        // A bit for each rowid: by its low bits where the block holds bits,
        // otherwise by its place in the list. Made at the block's first mark.
        std::vector<quint64> marks;
    };
    // Where the rowid lies in its block: the block and the rowid's place for
    // its mark; nothing for a rowid not held.
    std::optional<std::pair<const Block*, size_t>> place(qint64 rowid) const;
    static constexpr int LowBits = 16;
    // A list of more low bits than this takes more room than the bits.
    static constexpr size_t MostListed = (size_t(1) << LowBits) / 16;

    std::vector<Block> blocks_;
    qint64 size_ = 0;
    qint64 marked_ = 0;
    qint64 lowest_ = 0;
    qint64 highest_ = 0;
};

}  // namespace brivna
