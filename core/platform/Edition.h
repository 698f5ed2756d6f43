#pragma once
// The edition's own name: the main window's title, the name under which a
// running copy answers a second one, and the name of the desktop shortcut.

#include "core/data/Environment.h"

#include <QString>

namespace brivna {

inline QString EditionTitle()
{
    return Env.EditionLanguage == 1 ? QStringLiteral("Brivna") : QStringLiteral("Tallowby");
}

}  // namespace brivna
