/*
 * Cuts a stored record into columns, decodes them and judges whether they could belong to a given
 * table. The header yields one serial type per column, the type alone fixes how many bytes the
 * value takes in the body, and the values lie there in the same order with no gaps. Strict reading
 * refuses a record whose body does not end exactly where its last value does, while the lenient
 * reading keeps the leading columns. The remaining functions compare decoded values or weigh types
 * against a column's affinity, some before anything is decoded. Nothing is kept between calls.
 */
#include "archive/PageRecords.h"

#include "archive/BigEndian.h"

#include <algorithm>
#include <bit>

namespace brivna {

namespace {

std::optional<quint64> contentSize(quint64 serialType)
{
    // Indexed by serial type. Types 0, 8 and 9 take no body bytes because the type itself is the
    // value: null, 0 and 1.
    static constexpr int Fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serialType < 10)
        return Fixed[serialType];
    if (serialType < 12)
        return std::nullopt;  // reserved, never written
    // Blobs are even and texts odd, and the integer division serves both: 18 is a blob of 3 bytes,
    // 19 a text of 3 bytes.
    return (serialType - 12) / 2;
}

// The length is in bytes, so UTF-16 text has half as many units, and an odd last byte is dropped:
// 5 bytes give 2 units.
QString decodeText(const uchar* at, int length, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(reinterpret_cast<const char*>(at), length);
    QString text(length / 2, Qt::Uninitialized);
    for (int i = 0; i < length / 2; ++i) {
        const uchar first = at[2 * i], second = at[2 * i + 1];
        text[i] = encoding == TextEncoding::Utf16le ? QChar(ushort(first | (second << 8)))
                                                    : QChar(ushort((first << 8) | second));
    }
    return text;
}

// Reads `length` bytes at `at` without a check of its own, so the caller must have bounded them,
// as ReadFields does.
QVariant decodeValue(quint64 serialType, const uchar* at, int length, TextEncoding encoding)
{
    switch (serialType) {
    case 0:
        return {};
    case 7:
        // The high half is widened before the shift so that its bits survive; the 64 bits are then
        // reinterpreted as a double, not converted.
        return std::bit_cast<double>((quint64(BigEndian(at, 4)) << 32) | BigEndian(at + 4, 4));
    case 8:
        return qint64(0);
    case 9:
        return qint64(1);
    default:
        if (serialType < 7)
            return SignedBigEndian(at, length);
        if (serialType % 2 == 0)
            return QByteArray(reinterpret_cast<const char*>(at), length);
        return decodeText(at, length, encoding);
    }
}

// Text the engine would have turned into a number in a column of numeric affinity.
bool looksNumeric(const QString& text)
{
    bool number = false;
    const QString trimmed = text.trimmed();
    trimmed.toDouble(&number);
    return number && std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
}

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

// The engine's order of stored values: nulls, numbers by value, texts by
// their bytes (the indexes here use no other collation), blobs by their bytes.
int compareValues(const QVariant& a, const QVariant& b)
{
    const auto rank = [](const QVariant& v) {
        return v.isNull() ? 0 : isNumber(v) ? 1 : v.typeId() == QMetaType::QString ? 2 : 3;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    switch (rank(a)) {
    case 0:
        return 0;
    case 1:
        // Two integers are compared as integers because a double cannot tell all 64-bit values
        // apart: 9007199254740993 and 9007199254740992 would come out equal.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case 2:
        // Compared as UTF-8 because QString's own order goes by UTF-16 units, which puts
        // characters beyond U+FFFF before some that are below it.
        return a.toString().toUtf8().compare(b.toString().toUtf8());
    default:
        return a.toByteArray().compare(b.toByteArray());
    }
}

}  // namespace

bool IsIntegerType(quint64 serialType)
{
    return (serialType >= 1 && serialType <= 6) || serialType == 8 || serialType == 9;
}

// The fields point into the caller's buffer, which must outlive them. On false, `fields` is not to
// be used: it may hold its old content or only the first columns.
bool ReadFields(const uchar* p, qsizetype size, StoredFields* fields)
{
    const uchar* end = p + size;
    std::optional<RecordHeader> header = RecordHeader::Read(p, end);
    if (!header || header->size() > quint64(size))
        return false;
    const uchar* body = p + header->size();
    fields->clear();
    while (!header->atEnd()) {
        const std::optional<quint64> serialType = header->next();
        if (!serialType)
            return false;
        const std::optional<quint64> contentLength = contentSize(*serialType);
        // Checked against the bytes left before the length is narrowed to int and `body` moves on,
        // so a huge length cannot carry the pointer past the end.
        if (!contentLength || *contentLength > quint64(end - body))
            return false;
        fields->append({*serialType, body, int(*contentLength)});
        body += *contentLength;
    }
    return body == end;
}

QVariant DecodeField(const StoredField& field, TextEncoding encoding)
{
    return decodeValue(field.serialType, field.at, field.size, encoding);
}

// Only for fields whose type passes IsIntegerType. Types 8 and 9 have no bytes to read, so their
// values come from the type.
qint64 IntegerOf(const StoredField& field)
{
    return field.serialType == 8 ? 0 : field.serialType == 9 ? 1 : SignedBigEndian(field.at, field.size);
}

std::optional<QVariantList> DecodeRecord(const QByteArray& payload, TextEncoding encoding)
{
    StoredFields fields;
    if (!ReadFields(BytesOf(payload), payload.size(), &fields))
        return std::nullopt;
    QVariantList values;
    values.reserve(fields.size());
    for (const StoredField& field : fields)
        values.append(DecodeField(field, encoding));
    return values;
}

// Stops at the first column whose type or bytes cannot be had and returns those before it; an
// unreadable header gives an empty list.
QVariantList DecodeRecordAsFarAsItGoes(const QByteArray& payload, TextEncoding encoding)
{
    const uchar* p = BytesOf(payload);
    std::optional<RecordHeader> header = RecordHeader::Read(p, p + payload.size());
    QVariantList values;
    if (!header)
        return values;
    quint64 body = header->size();  // where the next column's bytes begin
    while (!header->atEnd()) {
        const std::optional<quint64> serialType = header->next();
        const std::optional<quint64> contentLength = serialType ? contentSize(*serialType) : std::nullopt;
        // The header may claim more bytes than the payload has. Without the min the unsigned
        // subtraction would wrap to a huge remainder; with a payload of 10 and a header of 14 it
        // is 0, and only values without bytes pass.
        if (!contentLength || *contentLength > quint64(payload.size()) - std::min(body, quint64(payload.size())))
            break;
        values.append(DecodeField({*serialType, p + body, int(*contentLength)}, encoding));
        body += *contentLength;
    }
    return values;
}

// Rejects values the engine would have converted on storing: a number in a text column, or text
// such as "12" in a numeric one, where "abc" may stay.
bool FitsColumn(const QVariant& value, const ColumnShape& column)
{
    if (value.isNull())
        return !column.notNull;
    switch (column.affinity) {
    case ColumnAffinity::Text:
        return !isNumber(value);
    case ColumnAffinity::Numeric:
    case ColumnAffinity::Integer:
    case ColumnAffinity::Real:
        return value.typeId() != QMetaType::QString || !looksNumeric(value.toString());
    case ColumnAffinity::Blob:
        break;
    }
    return true;
}

// FitsColumn's rules applied to a field not yet decoded; text is decoded only where a numeric
// affinity needs its characters.
bool FieldFitsColumn(const StoredField& field, const ColumnShape& column, TextEncoding encoding)
{
    if (field.serialType == 0)
        return !column.notNull;
    const bool number = field.serialType <= 9;
    const bool text = !number && field.serialType % 2 == 1;
    switch (column.affinity) {
    case ColumnAffinity::Text:
        return !number;
    case ColumnAffinity::Numeric:
    case ColumnAffinity::Integer:
    case ColumnAffinity::Real:
        return !text || !looksNumeric(decodeText(field.at, field.size, encoding));
    case ColumnAffinity::Blob:
        break;
    }
    return true;
}

// Integer 3 equals double 3.0, and null equals null, unlike in SQL. Text and blob never match,
// even with the same bytes.
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

int CompareEntries(const QVariantList& a, const QVariantList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int order = compareValues(a[i], b[i]))
            return order;
    }
    // When one entry is a prefix of the other, the shorter comes first: [1] before [1, 2].
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// An empty list means the header runs on past the local bytes, so the types are unknown here. A
// header that is whole but lists no types gives nothing instead, which keeps the two cases apart.
std::optional<std::vector<quint64>> RecordSerialTypes(const uchar* payload, int localSize)
{
    std::optional<RecordHeader> header = RecordHeader::Read(payload, payload + localSize);
    if (!header)
        return std::nullopt;
    std::vector<quint64> types;
    if (header->size() > quint64(localSize))
        return types;
    while (!header->atEnd()) {
        const std::optional<quint64> serialType = header->next();
        if (!serialType)
            return std::nullopt;
        types.push_back(*serialType);
    }
    if (types.empty())
        return std::nullopt;
    return types;
}

// Weaker than FieldFitsColumn, since only the type is known: text in a numeric column passes
// because its characters cannot be looked at.
bool SerialTypeFits(quint64 serialType, const ColumnShape& column)
{
    const bool empty = serialType == 0;
    const bool number = serialType >= 1 && serialType <= 9;
    return !(empty && column.notNull) && !(number && column.affinity == ColumnAffinity::Text);
}

// Whether a record can be a row of the table: the engine writes the rowid
// column empty, each other column as it can be stored (FitsColumn), and a
// value for every column the row had when it was written (later columns
// must be addable).
bool FitsLayout(const QVariantList& values, const TableShape& shape)
{
    const auto count = qsizetype(shape.columns.size());
    if (values.isEmpty() || values.size() > count)
        return false;
    // Runs over the table's columns rather than the values, so that missing ones are checked too:
    // with 3 values for 5 columns, the last two must be addable.
    for (qsizetype i = 0; i < count; ++i) {
        const ColumnShape& column = shape.columns[size_t(i)];
        if (i >= values.size()) {
            if (!column.addable)
                return false;
        } else if (i == shape.rowidColumn ? !values[i].isNull() : !FitsColumn(values[i], column)) {
            return false;
        }
    }
    return true;
}

// Columns missing at the end count as null, so a row written before a column was added equals one
// that stores null there. The rowid column is skipped, as its value is not kept in the record.
bool SameRowValues(const QVariantList& a, const QVariantList& b, const TableShape& shape)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i == shape.rowidColumn)
            continue;
        const QVariant& x = i < a.size() ? a[i] : QVariant();
        const QVariant& y = i < b.size() ? b[i] : QVariant();
        if (!SameValue(x, y))
            return false;
    }
    return true;
}

// The order of the tests decides when several match: "FLOATING POINT" contains "INT" and is
// Integer, not Real. A type that matches none, such as "DECIMAL(10,2)", is Numeric, but an empty
// one is Blob.
ColumnAffinity AffinityOf(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("INT")))
        return ColumnAffinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return ColumnAffinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return ColumnAffinity::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")))
        return ColumnAffinity::Real;
    return ColumnAffinity::Numeric;
}

}  // namespace brivna
