#pragma once
// The category code scheme: one character per level, "a" first under every
// parent, at most 26 children under one parent and 4 levels. The parent code
// is the code without its last character ("-" on the top level, "Root" as the
// key of the whole kind in the trees). Codes compare by code point, so "{"
// follows "z".

#include "core/data/ListFilters.h"

#include <QString>
#include <QStringList>

namespace brivna {

inline constexpr int MaxCategoryChildren = 26;
inline constexpr int MaxCategoryDepth = 4;
inline const QString RootKey = QStringLiteral("Root");
inline const QString TopLevelParent = QStringLiteral("-");

// The parent column of a node key: "-" for "Root" (the top level), else the key.
QString ParentColumnOfKey(const QString& parentKey);
// The node key of a parent column: "Root" for "-", else the column.
QString ParentKeyOfColumn(const QString& parentColumn);

// The code a new child of parentColumn gets, given the codes of its existing
// children: "a" ("a" after the parent's code) for the first child, otherwise
// the highest sibling (by code point) with its last character moved on by
// one. Gaps below the highest sibling stay gaps.
QString NextChildCode(const QString& parentColumn, const QStringList& siblingCodes);

}  // namespace brivna
