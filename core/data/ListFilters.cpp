/*
 * Derives the exclusive upper bound for a code's prefix range.
 */
#include "core/data/ListFilters.h"

namespace brivna {

QString SubtreeEnd(const QString& code)
{
    if (code.isEmpty())
        return code;
    QString end = code;
    // "12" becomes "13", which sorts after "129".
    end.back() = QChar(char16_t(end.back().unicode() + 1));
    return end;
}

}  // namespace brivna
