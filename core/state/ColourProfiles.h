#pragma once
// The six ready colour profiles, offered by the colour window and by the
// first-run wizard's colour page: 0 standard (the system's colours), 1 pastel
// (the colours of a new settings row), 2 blue, 3 green, 4 yellow, 5 black.

#include "core/state/SharedState.h"

namespace brivna {

inline constexpr int ColourProfileCount = 6;

// The profile's nine colour texts, exactly as stored; index 0 to 5.
ColourProfile ReadyColourProfile(int index);

}  // namespace brivna
