#pragma once
// Texts in the Windows-1250 code page, for the files and requests that are
// read by programs expecting it, and URL encoding of such texts.

#include <QByteArray>
#include <QString>

namespace brivna {

// One byte per character; a character the code page lacks becomes "?".
QByteArray ToWindows1250(const QString& text);
// The text of Windows-1250 bytes; a byte the code page leaves undefined becomes U+FFFD.
QString FromWindows1250(const QByteArray& bytes);

// The query-string form of a text in Windows-1250: blank as "+", letters,
// digits, "_" and "." unchanged, every other byte as "%" and two upper-case
// hexadecimal digits ("%0A", "%B9").
QString UrlEncode(const QString& text);

}  // namespace brivna
