#pragma once
// The records the pages hold, read in place: a header of serial types, one
// for each column, then the columns' bytes. And what a value read from a
// record is to a column of a table: whether it can be stored there, and how
// it compares with another value.

#include "archive/PageFormat.h"
#include "archive/PageSalvage.h"

#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace brivna {

// Whether a serial type stores a whole number.
bool IsIntegerType(quint64 serialType);

// The header of a record, read in place: its size (the bytes the whole
// header takes, the varint of the size included, after which the columns'
// bytes follow), then the serial type of each column in turn. A header that
// runs past the bytes there are is read up to their end; what that means is
// the caller's to judge.
class RecordHeader {
public:
    // The header of the record at `record`, of which the bytes before `end`
    // are there; nothing where its size cannot be read from them or is less
    // than the bytes its own varint takes.
    static std::optional<RecordHeader> Read(const uchar* record, const uchar* end)
    {
        quint64 size = 0;
        const int sizeLength = ReadVarint(record, end, &size);
        if (sizeLength == 0 || size < quint64(sizeLength))
            return std::nullopt;
        return RecordHeader(record + sizeLength, record + std::min(size, quint64(end - record)), size);
    }

    quint64 size() const { return size_; }
    // Whether every serial type there is has been read.
    bool atEnd() const { return next_ >= end_; }
    // The next column's serial type; nothing where its varint runs past the
    // header's end.
    std::optional<quint64> next()
    {
        quint64 serialType = 0;
        const int length = ReadVarint(next_, end_, &serialType);
        if (length == 0)
            return std::nullopt;
        next_ += length;
        return serialType;
    }

private:
    RecordHeader(const uchar* types, const uchar* end, quint64 size) : next_(types), end_(end), size_(size) {}

    const uchar* next_;
    const uchar* end_;
    quint64 size_;
};

// A column of a record as it lies in the record's bytes.
struct StoredField {
    quint64 serialType = 0;
    const uchar* at = nullptr;
    int size = 0;
};
// The columns of a record, read in place.
using StoredFields = QVarLengthArray<StoredField, 16>;

// Reads the columns of the record of `size` bytes at `p` into `fields`;
// false when it is not well formed: its header must end inside it and the
// lengths of its columns add up to its own.
bool ReadFields(const uchar* p, qsizetype size, StoredFields* fields);

// The value a field holds: null, qint64, double, QString or QByteArray.
QVariant DecodeField(const StoredField& field, TextEncoding encoding);

// The whole number a field of an integer type holds.
qint64 IntegerOf(const StoredField& field);

// The columns of a record; nothing when it is not well formed (ReadFields).
std::optional<QVariantList> DecodeRecord(const QByteArray& payload, TextEncoding encoding);

// The columns of a record that cannot be read whole, in order, as far as
// they can be: up to the first whose type is none or whose bytes `payload`
// (which may stop short of the record's end) does not hold.
QVariantList DecodeRecordAsFarAsItGoes(const QByteArray& payload, TextEncoding encoding);

// Whether a value can be stored in the column: the engine keeps text columns
// text and numeric columns numbers (or text that is no number).
bool FitsColumn(const QVariant& value, const ColumnShape& column);

// FitsColumn of a value as it lies in a record: only a text in a column of
// numbers is decoded to be asked.
bool FieldFitsColumn(const StoredField& field, const ColumnShape& column, TextEncoding encoding);

// Whether two stored values are one value: numbers are compared as numbers
// (a column of REAL affinity stores a whole number as an integer).
bool SameValue(const QVariant& a, const QVariant& b);

// Index entries in the index's order: column by column, a shorter one first.
int CompareEntries(const QVariantList& a, const QVariantList& b);

// The serial types of a record's header, read from the part of the cell on
// its page; an empty list where the header runs on to an overflow page (not
// read here), nothing where it cannot be read.
std::optional<std::vector<quint64>> RecordSerialTypes(const uchar* payload, int localSize);

// Whether a value of the serial type can be stored in the column: empty only
// where it takes no value, no number in a column of text.
bool SerialTypeFits(quint64 serialType, const ColumnShape& column);

}  // namespace brivna
