#include "categories/CategoryCodes.h"

#include <algorithm>

namespace brivna {

QString ParentColumnOfKey(const QString& parentKey) { return parentKey == RootKey ? TopLevelParent : parentKey; }

QString ParentKeyOfColumn(const QString& parentColumn)
{
    return parentColumn == TopLevelParent ? RootKey : parentColumn;
}

QString NextChildCode(const QString& parentColumn, const QStringList& siblingCodes)
{
    const QString prefix = parentColumn == TopLevelParent ? QString() : parentColumn;
    if (siblingCodes.isEmpty())
        return prefix + u'a';
    // QString's operator< compares UTF-16 units, which is code point order for
    // the characters codes are made of.
    return SubtreeEnd(*std::max_element(siblingCodes.begin(), siblingCodes.end()));
}

}  // namespace brivna
