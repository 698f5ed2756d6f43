/*
 * Keeps the ready colour profiles as rows of text and copies the chosen row into a ColourProfile.
 */
#include "core/state/ColourProfiles.h"

#include <array>

namespace brivna {

namespace {

// Field order: tloaktywne, napisyaktywne, przyciskiaktywne, etykietyaktywne,
// napisyetykietaktywne, listajeden, listadwa, tlonieaktywne, napisynieaktywne.
const std::array<std::array<const char*, 9>, ColourProfileCount> Profiles{{
    {"&H8000000F", "&H80000012", "&H8000000F", "12632256", "986895", "&H00FFFFFF", "15724527", "&H8000000F",
     "&H80000012"},
    {"12303359", "986895", "16777139", "8454143", "4194304", "16777215", "10812380", "15724527", "986895"},
    {"14997831", "986895", "16744448", "10485760", "16777215", "16777215", "16775108", "8421440", "65535"},
    {"11583073", "986895", "11075507", "10460928", "986895", "16777215", "13827985", "11513775", "986895"},
    {"11467263", "986895", "55807", "11467263", "4194304", "16777215", "11467263", "15724527", "986895"},
    {"2039583", "16777215", "8421504", "6250335", "16777215", "8355711", "5197647", "8421440", "65535"},
}};

}  // namespace

ColourProfile ReadyColourProfile(int index)
{
    // An index outside the table throws std::out_of_range; a negative one becomes a huge
    // std::size_t and fails the same check.
    const auto& p = Profiles.at(std::size_t(index));
    const auto t = [&](int field) { return QString::fromLatin1(p[std::size_t(field)]); };
    // Filled by position: the table's columns and the fields of ColourProfile must keep the same
    // order, as swapped texts would still compile.
    return {t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8)};
}

}  // namespace brivna
