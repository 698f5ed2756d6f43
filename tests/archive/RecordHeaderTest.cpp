// The three readers of a record that the repair uses, held to what each
// makes of a record's header that is short, garbled or runs past the bytes
// there are: ReadFields takes only a record that is whole, DecodeRecord-
// AsFarAsItGoes keeps the columns it can read, and RecordSerialTypes reads
// the types of a header that lies on the page and takes one that runs on
// past it for an overflowing record. They read the header through one
// reader, and each keeps its own judgement.
#include "archive/PageRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brivna {
namespace {

struct HeaderCase {
    const char* name;
    QByteArray record;
    bool whole;                                 // ReadFields takes it
    QVariantList asFarAsItGoes;                 // DecodeRecordAsFarAsItGoes
    std::optional<std::vector<quint64>> types;  // RecordSerialTypes
};

std::vector<HeaderCase> Cases()
{
    using Types = std::vector<quint64>;
    return {
        // A header of 3 bytes: a one-byte integer, a text of one byte.
        {"a whole record", QByteArray::fromHex("03010f0761"), true, {qint64(7), QStringLiteral("a")}, Types{1, 15}},
        {"a header of its size alone", QByteArray::fromHex("01"), true, {}, std::nullopt},
        {"no bytes", QByteArray(), false, {}, std::nullopt},
        {"a size whose varint does not end", QByteArray::fromHex("ff"), false, {}, std::nullopt},
        {"a size of no bytes", QByteArray::fromHex("00"), false, {}, std::nullopt},
        {"a size smaller than its own two-byte varint", QByteArray::fromHex("800100"), false, {}, std::nullopt},
        {"a type whose varint runs past the header", QByteArray::fromHex("0281"), false, {}, std::nullopt},
        {"a reserved type", QByteArray::fromHex("020a"), false, {}, Types{10}},
        {"bytes past the last column", QByteArray::fromHex("02010708"), false, {qint64(7)}, Types{1}},
        {"a column's bytes cut short", QByteArray::fromHex("0202ff"), false, {}, Types{2}},
        // The header says 5 bytes and 3 are there: an overflowing record
        // whose types are on the next page; what can be read of it without
        // bytes is read.
        {"a header running past the bytes", QByteArray::fromHex("050101"), false, {}, Types{}},
        {"empty columns of a header running past the bytes",
         QByteArray::fromHex("050008"),
         false,
         {QVariant(), qint64(0)},
         Types{}},
    };
}

TEST(RecordHeaderTest, EachReaderKeepsItsOwnJudgementOfAHeader)
{
    for (const HeaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const uchar*>(c.record.constData());
        StoredFields fields;
        EXPECT_EQ(ReadFields(bytes, c.record.size(), &fields), c.whole);
        EXPECT_EQ(DecodeRecordAsFarAsItGoes(c.record, TextEncoding::Utf8), c.asFarAsItGoes);
        EXPECT_EQ(RecordSerialTypes(bytes, int(c.record.size())), c.types);
    }
}

}  // namespace
}  // namespace brivna
