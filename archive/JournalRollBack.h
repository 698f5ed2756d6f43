#pragma once
// A journal that the file's header and its own records take for the file's
// own may still not be of the file as it stands: a copy of the file's hot
// journal put back after later writes holds pages as they were before a
// write that has long been finished, and rolled in it mixes them with the
// later pages (an entry drops out of an index, an amount goes back, the kept
// totals no longer add up). Such a journal is whole (a copy put back by hand
// holds every record it was written with) and is told by what it makes of
// the file: a roll-back the verdict does not take, where the file as it
// stands passes it, or one whose pages or indexes do not hold together,
// where those of the file as it stands do (a file refused for its version
// row, say), is no roll-back of the file's own unfinished write. A damaged
// journal is never told so: each record proves itself by its checksum, and
// one that fails it is damage, not another file's. The other way round, a whole journal that JudgeJournal sets against
// the file only for what the file's page 1 says (a field rotted, a half of
// the page torn as the write was stopped) is the file's own where its
// roll-back, which puts that page back whole, gives a file the verdict takes,
// or, beside damage of the file's own, adds none and is witnessed the file's
// own, by kept totals agreeing with the entries or, where damage keeps them
// from being read, by a page the write had not yet written, which the file
// holds as the journal does: left aside, the write would stay half done in
// the file.

#include "archive/RowRecovery.h"
#include "core/platform/DataFileJournal.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brivna {

class Database;

// Where the engine's check finds damage in the file a journal every record
// of which proves itself was rolled back into, as far as it lies where the
// roll-back wrote. A record's page number is not covered by its checksum:
// flipped to another page of the file, the record still proves itself, and
// its roll-back puts the image on that page while its own page stays as
// the write left it. The image shows as damage on the page it was put on
// where that page lies in a tree; on a page no tree holds, it shows only as
// its own page, left as the write made it, disagreeing with the rest: a
// table and its indexes no longer hold the same rows. Damage in tables the
// roll-back did not write, or on pages it did not put back, is the file's
// own, which the roll-back neither makes nor mends.
struct DamageWhereRolledBack {
    // The proven images put on pages the findings name: where they belong is not known.
    std::vector<RollbackJournal::PageImage> imagesOnDamagedPages;
    // A table a page of which (its own or an index's) the roll-back put
    // back disagrees with its indexes, while no finding names a page of it.
    bool indexesDisagreeWhereItWrote = false;
    // The check stopped at a page it could not read, having named none of a tree.
    bool checkStopped = false;
    // Where the change lies is no longer bounded by what the journal put back.
    bool unbounded() const { return indexesDisagreeWhereItWrote || checkStopped; }
    bool found() const { return !imagesOnDamagedPages.empty() || unbounded(); }
};
// `rolled` is the file at `path` the journal of the data file at `dataFile`
// was rolled back into, open, and `damage` what the engine's check found of
// it. A finding names the page it found damaged, or the interior page above
// one whose keys are out of its order: the pages such a page leads to count
// as named too. An image also counts as on a damaged page where moving it to
// a named page one bit from its own makes the file whole (its page number
// flipped).
DamageWhereRolledBack FindDamageWhereRolledBack(const QString& dataFile, const QString& path, Database& rolled,
                                                const RollbackJournal& journal,
                                                const std::vector<DamageFinding>& damage);
// The same, of the journal rolled back in a copy beside the data file at
// `path` (by the engine where it would roll it back whole, else with its
// proven pages put back); nothing where the copy cannot be made. Only
// reads the data file and its journal.
std::optional<DamageWhereRolledBack> DamageWhereItsRollBackLies(const QString& path, const RollbackJournal& journal);

// What the journal beside the data file at `path` is to it, as JudgeJournal
// says, but that a journal JudgeJournal takes for the file's own, all of
// whose records prove themselves (whole, or but for a header: a copy taken
// as the write went on ends in a section never synced, whose pages differ
// from a later file's), is Foreign where the file it rolls back into (by the
// engine where the engine would roll it back whole, else with its pages put
// back) does not pass the verdict under `password` while the file as it
// stands does, or is damaged while the file as it stands is refused for
// something else. One with a record that fails its checksum, or cut short,
// stays the file's own damaged: its roll-back is half done, which tells
// nothing of whose it is. One whose roll-back the verdict finds damaged
// where it wrote (FindDamageWhereRolledBack), while the file as it stands
// is not sound either, is Damaged.
// A journal JudgeJournal takes for another file's is Whole where it
// fits the file but for page 1 (FitsTheFileButForPageOne) and the file it
// rolls back into passes the verdict, or is refused for nothing the file
// with page 1 alone put back is not refused for too (damage there in the
// same tables or more), while its kept totals agree with a recount of its
// entries and transfers or the file holds a page of a tree other than page 1
// as the journal holds it (HoldsAPageTheWriteHadNotWritten), the one witness
// of a file shorter than the write leaves (ShorterThanTheWriteLeaves). Only where
// there is such a journal, which is rare, are the files made as copies
// beside the data file and checked; the data file and its journal are only
// read. A copy that cannot be made decides nothing: JudgeJournal's standing
// holds. `tick` is called now and then meanwhile.
JournalStanding JudgeJournalByItsRollBack(const QString& path, const QString& password,
                                          const std::function<void()>& tick = {});

}  // namespace brivna
