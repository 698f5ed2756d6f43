#pragma once
// The database file's fixed-size numbers, which it stores with the most
// significant byte first: read and written by the repair's own readers of
// the file's header and pages.

#include <QtGlobal>

namespace brivna {

// The unsigned number in `length` (at most 4) bytes at `at`.
inline quint32 BigEndian(const uchar* at, int length)
{
    quint32 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | at[i];
    return value;
}

// The two's-complement number in `length` (at most 8) bytes at `at`.
inline qint64 SignedBigEndian(const uchar* at, int length)
{
    quint64 value = (at[0] & 0x80) ? ~quint64(0) : 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | at[i];
    return qint64(value);
}

// Writes `value` into `length` bytes at `at`; a longer field is filled with
// zeros in front.
inline void PutBigEndian(uchar* at, int length, quint32 value)
{
    for (int i = length - 1; i >= 0; --i, value >>= 8)
        at[i] = uchar(value & 0xff);
}

}  // namespace brivna
