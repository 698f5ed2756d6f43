#pragma once
// A set of rowids held in about a bit each where they lie close together, as
// the ids a table's counter gives do: a million take some 128 KB, where a
// vector of them takes 8 MB. Rowids far apart cost two bytes each and a
// little for each stretch of 65 536 ids that holds any. They go in in
// ascending order, as the engine reads a table by rowid.

#include <QtGlobal>

#include <vector>

namespace brivna {

class RowidSet {
public:
    // Adds a rowid above every one held so far; false, and nothing added,
    // for one that is not.
    bool append(qint64 rowid);
    bool contains(qint64 rowid) const;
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
    };
    static constexpr int LowBits = 16;
    // A list of more low bits than this takes more room than the bits.
    static constexpr size_t MostListed = (size_t(1) << LowBits) / 16;

    std::vector<Block> blocks_;
    qint64 size_ = 0;
    qint64 lowest_ = 0;
    qint64 highest_ = 0;
};

}  // namespace brivna
