/*
 * Splits each rowid into a high part, which picks a block, and 16 low bits, kept in that block as
 * a sorted list or as a bitmap. Appending touches the last block only, so blocks and lists stay
 * sorted by themselves. Lookups and marks all go through one binary search over them, which also
 * gives the position of a rowid's mark.
 */
#include "archive/RowidSet.h"

#include <algorithm>

namespace brivna {

namespace {

constexpr quint64 Word = 64;

}  // namespace

bool RowidSet::append(qint64 rowid)
{
    if (size_ > 0 && rowid <= highest_)
        return false;
    const qint64 high = rowid >> LowBits;
    // Rowid 65541 gives high 1 and low 5; -1 gives high -1 and low 65535, so negative ids keep
    // their order too.
    const auto low = quint16(quint64(rowid) & ((quint64(1) << LowBits) - 1));
    if (blocks_.empty() || blocks_.back().high != high) {
        // The last block is full: the list's spare room goes.
        if (!blocks_.empty())
            blocks_.back().low.shrink_to_fit();
        blocks_.emplace_back().high = high;
    }
    Block& block = blocks_.back();
    if (!block.bits.empty()) {
        block.bits[low / Word] |= quint64(1) << (low % Word);
    } else if (block.low.size() < MostListed) {
        block.low.push_back(low);
    } else {
        // The 4097th rowid of a block turns its list into 1024 words; from then on a non-empty
        // `bits` tells which form the block has.
        block.bits.assign((size_t(1) << LowBits) / Word, 0);
        block.low.push_back(low);
        for (const quint16 held : block.low)
            block.bits[held / Word] |= quint64(1) << (held % Word);
        block.low = {};
    }
    if (size_ == 0)
        lowest_ = rowid;
    highest_ = rowid;
    ++size_;
    return true;
}

std::optional<std::pair<const RowidSet::Block*, size_t>> RowidSet::place(qint64 rowid) const
{
    const qint64 high = rowid >> LowBits;
    const auto block =
        std::lower_bound(blocks_.begin(), blocks_.end(), high, [](const Block& b, qint64 key) { return b.high < key; });
    if (block == blocks_.end() || block->high != high)
        return std::nullopt;
    const auto low = quint16(quint64(rowid) & ((quint64(1) << LowBits) - 1));
    if (!block->bits.empty()) {
        if (!((block->bits[low / Word] >> (low % Word)) & 1))
            return std::nullopt;
        // The low bits themselves are the mark's place here, while a list gives the index, so
        // changing form would misplace marks already made.
        return std::pair{&*block, size_t(low)};
    }
    const auto listed = std::lower_bound(block->low.begin(), block->low.end(), low);
    if (listed == block->low.end() || *listed != low)
        return std::nullopt;
    return std::pair{&*block, size_t(listed - block->low.begin())};
}

bool RowidSet::contains(qint64 rowid) const { return place(rowid).has_value(); }

bool RowidSet::mark(qint64 rowid)
{
    const auto found = place(rowid);
    if (!found)
        return false;
    // The block is one of this set's own.
    Block& block = const_cast<Block&>(*found->first);
    // Rounded up to whole words: 100 listed rowids take 2.
    if (block.marks.empty())
        block.marks.assign(block.bits.empty() ? (block.low.size() + Word - 1) / Word : block.bits.size(), 0);
    quint64& word = block.marks[found->second / Word];
    const quint64 bit = quint64(1) << (found->second % Word);
    if (word & bit)
        return false;
    word |= bit;
    ++marked_;
    return true;
}

bool RowidSet::isMarked(qint64 rowid) const
{
    const auto found = place(rowid);
    // A block without marks has no words to index, so this test must come first.
    return found && !found->first->marks.empty()
           && ((found->first->marks[found->second / Word] >> (found->second % Word)) & 1);
}

void RowidSet::clearMarks()
{
    for (Block& block : blocks_)
        block.marks = {};
    marked_ = 0;
}

}  // namespace brivna
