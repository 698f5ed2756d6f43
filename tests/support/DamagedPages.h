#pragma once
// Damage made on purpose in a database file that no connection holds open:
// the pages of a table or index found through SQLite's dbstat, overwritten
// whole, as a failing disk or a torn write leaves them.

#include <QByteArray>
#include <QString>

#include <vector>

namespace brivna::test {

// The pages of a table or index by its name, in the order of its tree (root
// first); `pageType` ("leaf", "internal" or "overflow") keeps those only.
// Fails the test when the file cannot be read.
std::vector<qint64> PagesOf(const QString& path, const QString& name, const QString& pageType = QString());

// How a page is overwritten: all zero bytes, or garbage (the same bytes every time).
enum class PageDamage { Zeroed, Garbled };

// Overwrites one whole page (1 is the first) of the file.
void DamagePage(const QString& path, qint64 page, PageDamage damage);

// The whole content of a file, to compare a file left alone byte for byte.
QByteArray FileBytes(const QString& path);

}  // namespace brivna::test
