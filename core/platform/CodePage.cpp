/*
 * Converts text to and from Windows-1250 and builds query strings from it. Bytes below 0x80 are
 * the same in both encodings and are copied directly; the upper half goes through two tables,
 * filled from iconv on first use and kept for the program's life. The decoding table is the
 * encoding table inverted, so the two directions agree. UrlEncode works on the bytes that
 * ToWindows1250 gives.
 */
#include "core/platform/CodePage.h"

#include <QHash>
#include <QStringView>

#include <iconv.h>

namespace brivna {

namespace {

// Unicode code point -> Windows-1250 byte for the upper half of the code
// page, read once from iconv by decoding every byte it defines.
const QHash<char32_t, char>& upperHalf()
{
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> map;
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1250");
        // Without this conversion in iconv the table stays empty for good: every character beyond
        // ASCII then encodes as "?" and every upper byte decodes as U+FFFD.
        if (cd == iconv_t(-1))
            return map;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            char in = char(byte);
            char32_t out = 0;
            char* inPtr = &in;
            size_t inLeft = 1;
            auto* outPtr = reinterpret_cast<char*>(&out);
            size_t outLeft = sizeof out;
            // Puts the converter back in its initial state, so that a byte that failed does not
            // affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // An undefined byte makes iconv fail and is left out of the table; outLeft at 0
            // confirms that all four bytes of the code point were written.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 0)
                map.insert(out, in);
        }
        iconv_close(cd);
        return map;
    }();
    return table;
}

// The same table read the other way: byte -> code point.
const QHash<char, char32_t>& upperHalfDecoded()
{
    static const QHash<char, char32_t> table = [] {
        QHash<char, char32_t> map;
        for (auto it = upperHalf().cbegin(); it != upperHalf().cend(); ++it)
            map.insert(it.value(), it.key());
        return map;
    }();
    return table;
}

}  // namespace

QString FromWindows1250(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xB9 is negative and would pass as ASCII without
        // the cast.
        if (static_cast<unsigned char>(byte) < 0x80)
            text += QChar(byte);
        else
            text += QChar(upperHalfDecoded().value(byte, U'\uFFFD'));
    }
    return text;
}

QByteArray ToWindows1250(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Going by code points gives one "?" for a character outside the 16-bit range, not one for
    // each half of its surrogate pair.
    for (const uint c : QStringView(text).toUcs4()) {
        if (c < 0x80)
            bytes += char(c);
        else
            bytes += upperHalf().value(char32_t(c), '?');
    }
    return bytes;
}

QString UrlEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (char ch : ToWindows1250(text)) {
        // Unsigned, so that the shift below gives an index from 0 to 15. For 0xB9 the digits are
        // 11 and 9, "%B9"; a character the code page lacks has become "?" by now and gives "%3F".
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            encoded += u'+';
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
                   || byte == '_' || byte == '.') {
            encoded += QChar(byte);
        } else {
            encoded += u'%';
            encoded += QChar(hex[byte >> 4]);
            encoded += QChar(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

}  // namespace brivna
