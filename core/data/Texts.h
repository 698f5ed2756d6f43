#pragma once
// The texts of the user interface live in the data file's jezyki table,
// keyed by a window or module name followed by a number (frmMain1,
// Module138), with one column per edition language.

#include <QString>

#include <optional>

namespace brivna {

// The text of a key in the edition language: "" for an empty or null text,
// nothing when the key has no row or the data file is not open.
std::optional<QString> LookupText(const QString& key);

// The text of a key, or the caller's design-time text when the key has no row.
// Messages use it too, so a message is never silently dropped for a missing key.
QString GetText(const QString& key, const QString& designText = QString());

// Of two texts (UTF-8), the one of the edition's language. Messages about the
// data file, whose texts may be the very ones that cannot be read, fall back
// on it, so a damaged file is reported in the user's language.
QString EditionText(const char* polish, const char* english);

}  // namespace brivna
