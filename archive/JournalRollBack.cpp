#include "archive/JournalRollBack.h"

#include "archive/EngineQueries.h"
#include "archive/FileSteps.h"
#include "archive/PageFormat.h"
#include "archive/SchemaQueries.h"
#include "archive/SoundDataFile.h"
#include "core/data/AccountTotals.h"
#include "core/data/Database.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brivna {

namespace {

// What `examine` finds of the data file at `path` in a copy beside it, into
// which `putBack` (where given) has put pages of the journal first. Empty
// where the copy could not be made.
template <typename Finding>
std::optional<Finding> examineCopy(const QString& path, const std::function<bool(const QString& copy)>& putBack,
                                   const std::function<Finding(const QString& copy)>& examine)
{
    TemporaryFileBeside copy(path);
    FileStepError error;
    if (!copy.isValid() || !CopyFileContents(path, copy.path(), &error) || (putBack && !putBack(copy.path()))) {
        QFile::remove(JournalOf(copy.path()));
        return std::nullopt;
    }
    Finding finding = examine(copy.path());
    QFile::remove(JournalOf(copy.path()));
    return finding;
}

// Puts every page of a journal whose records all prove themselves back
// into the file at `copy`: rolled back by the engine where the engine would
// roll it back whole, else by the program.
std::function<bool(const QString& copy)> rollBack(const RollbackJournal& journal)
{
    return [&journal](const QString& copy) {
        if (!journal.whole())
            return PutBackProvenPages(copy, journal);
        FileStepError error;
        const bool copied = CopyFileContents(journal.path, JournalOf(copy), &error);
        if (copied)
            RollBackJournal(copy);
        return copied;
    };
}

// Puts the journal's image of page 1 alone back into the file at `copy`.
std::function<bool(const QString& copy)> putBackPageOne(const RollbackJournal& journal)
{
    return [&journal](const QString& copy) {
        const QByteArray image = journal.image(1);
        QFile file(copy);
        return !image.isEmpty() && file.open(QIODevice::ReadWrite) && file.write(image) == image.size() && file.flush();
    };
}

// Whether the data file at `dataFile`, with the journal's proven pages put
// back in a copy but `image` put on `page` in place of its own, is whole to
// the engine's check.
bool wholeWithImageMoved(const QString& dataFile, const RollbackJournal& journal,
                         const RollbackJournal::PageImage& image, quint32 page)
{
    RollbackJournal moved = journal;
    std::ranges::find(moved.proven, image.page, &RollbackJournal::PageImage::page)->page = page;
    const auto putBack = [&](const QString& copy) { return PutBackProvenPages(copy, moved); };
    const auto whole = [](const QString& copy) {
        const std::unique_ptr<Database> db = Database::openExisting(copy);
        return db && CheckDatabase(*db, false).isEmpty();
    };
    return examineCopy<bool>(dataFile, putBack, whole).value_or(false);
}

// What the verdict finds of the data file at `path` in a copy beside it,
// into which `putBack` (where given) has put pages of its journal first.
std::optional<DataFileVerdict> verdictOfCopy(const QString& path,
                                             const std::function<bool(const QString& copy)>& putBack,
                                             const QString& password, const std::function<void()>& tick)
{
    return examineCopy<DataFileVerdict>(
        path, putBack, [&](const QString& copy) { return CheckDataFileContent(copy, password, tick); });
}

// The tables the engine's check finds damage in; damage it names no table
// of counts as one more.
std::set<QString> damagedTables(const DataFileVerdict& verdict)
{
    std::set<QString> tables;
    for (const DamageFinding& finding : verdict.damage)
        tables.insert(finding.table);
    return tables;
}

// Whether a journal that fits the file but for page 1 is the file's own:
// its roll-back gives a file the verdict takes; or, where the file is
// refused besides (a leaf lost, at which the engine's check stops whatever
// journal rolls back; a version row), the roll-back adds nothing to that
// (the file with page 1 alone put back from the journal is refused for the
// same, or for damage in the same tables or more) and the journal is
// witnessed the file's own: the rolled-back file's kept totals agree with
// a recount of its entries and transfers, or, where damage keeps them from
// being read or a total rotted, the file holds a page the write had not yet
// written as the journal holds it. Another household's entries rolled in do
// not agree with this household's totals, nor an old copy's pages with the
// later ones', and none of another household's pages lies in this file. A
// file shorter than the write leaves (cut short since, or beside a larger
// file's journal) is witnessed only by such a page.
bool ownButForPageOne(const QString& path, const RollbackJournal& journal, const QString& password,
                      const std::function<void()>& tick)
{
    const bool unwrittenPageHeld = HoldsAPageTheWriteHadNotWritten(path, journal);
    // A file cut short since the write began, or a larger file's journal: only that page tells.
    if (ShorterThanTheWriteLeaves(path, journal) && !unwrittenPageHeld)
        return false;
    struct RolledBack {
        DataFileVerdict verdict;
        bool totalsAgree = false;
    };
    const std::optional<RolledBack> rolledBack =
        examineCopy<RolledBack>(path, rollBack(journal), [&](const QString& copy) {
            RolledBack found{CheckDataFileContent(copy, password, tick)};
            if (!found.verdict.sound()) {
                std::unique_ptr<Database> db = Database::openExisting(copy);
                const auto differing = db ? KeptTotalsDifferingFromRecount(*db) : std::nullopt;
                found.totalsAgree = differing && differing->empty();
            }
            return found;
        });
    if (!rolledBack || rolledBack->verdict.sound())
        return rolledBack.has_value();
    if (!rolledBack->totalsAgree && !unwrittenPageHeld)
        return false;
    const std::optional<DataFileVerdict> pageOneBack = verdictOfCopy(path, putBackPageOne(journal), password, tick);
    if (!pageOneBack)
        return false;
    // Damage, which the verdict says first, hides what else the file is refused for.
    if (rolledBack->verdict.flaw != DataFileFlaw::Damaged)
        return pageOneBack->flaw == DataFileFlaw::Damaged || pageOneBack->flaw == rolledBack->verdict.flaw;
    return pageOneBack->flaw == DataFileFlaw::Damaged
           && std::ranges::includes(damagedTables(*pageOneBack), damagedTables(rolledBack->verdict));
}

// Whether the roll-back of a journal all of whose records prove themselves,
// which the verdict refuses, spoils the file as it stands: a sound one, or one refused for something else (a version
// row, a rule) whose pages and indexes hold together, which the roll-back
// damages. A crashed write's own journal puts back the file as it was before
// the write, so it damages no page the file as it stands has whole.
bool rollBackSpoils(DataFileFlaw rolledBack, DataFileFlaw asItStands)
{
    switch (asItStands) {
    case DataFileFlaw::None:
        return true;
    // Nothing tells whether its pages hold together: not read, or said before them.
    case DataFileFlaw::NotADatabase:
    case DataFileFlaw::NoDataBase:
    case DataFileFlaw::OtherPassword:
    case DataFileFlaw::Damaged:
        return false;
    default:
        return rolledBack == DataFileFlaw::Damaged;
    }
}

}  // namespace

DamageWhereRolledBack FindDamageWhereRolledBack(const QString& dataFile, const QString& path, Database& rolled,
                                                const RollbackJournal& journal,
                                                const std::vector<DamageFinding>& damage)
{
    static const QRegularExpression pageNumber(QStringLiteral("\\b[Pp]age (\\d+)"));
    DamageWhereRolledBack where;
    std::set<quint32> named;
    bool stopped = false, treePageNamed = false;
    // Each table found damaged, and whether a finding of it names a page.
    std::map<QString, bool> damagedTables;
    for (const DamageFinding& finding : damage) {
        bool pageNamed = false;
        for (const QRegularExpressionMatch& page : pageNumber.globalMatch(finding.text)) {
            named.insert(page.captured(1).toUInt());
            pageNamed = true;
        }
        if (!finding.table.isEmpty())
            damagedTables[finding.table] |= pageNamed;
        else if (!pageNamed && !finding.freePages)
            stopped = true;
        treePageNamed = treePageNamed || (pageNamed && !finding.freePages);
    }
    // The engine's check reports at most this many findings and stops
    // there: one that reported as many did not finish.
    constexpr size_t CheckReportsAtMost = 100;
    stopped = stopped || damage.size() >= CheckReportsAtMost;
    // The check stopped at a page it could not read before it named one of
    // a tree (pages no tree reaches may only have lost the page above them):
    // nothing tells where the damage lies.
    where.checkStopped = stopped && !treePageNamed;
    // The check names an interior page for its child's keys out of order.
    if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        for (const quint32 page : std::set<quint32>(named)) {
            if (file.seek(qint64(page - 1) * journal.pageSize)) {
                const std::vector<quint32> children = ChildrenOfAnInteriorImage(file.read(journal.pageSize), page);
                named.insert(children.begin(), children.end());
            }
        }
    }
    std::set<quint32> putBack;
    for (const RollbackJournal::PageImage& image : journal.proven)
        putBack.insert(image.page);
    // A named page nothing was put back on, one bit from a page an image was
    // put on, may be that image's own, its record's number flipped: the
    // write left the named page as it wrote it. It is where, with the image
    // moved there, the check finds the file whole.
    const auto flippedFrom = [&](const RollbackJournal::PageImage& image) {
        return std::ranges::any_of(named, [&](quint32 damaged) {
            return !putBack.contains(damaged) && std::popcount(damaged ^ image.page) == 1
                   && wholeWithImageMoved(dataFile, journal, image, damaged);
        });
    };
    for (const RollbackJournal::PageImage& image : journal.proven) {
        if (named.contains(image.page) || flippedFrom(image))
            where.imagesOnDamagedPages.push_back(image);
    }
    if (!damagedTables.empty()) {
        const std::set<QString> written = TablesHoldingPages(rolled, putBack);
        where.indexesDisagreeWhereItWrote = std::ranges::any_of(
            damagedTables, [&](const auto& table) { return !table.second && written.contains(table.first); });
    }
    return where;
}

std::optional<DamageWhereRolledBack> DamageWhereItsRollBackLies(const QString& path, const RollbackJournal& journal)
{
    return examineCopy<DamageWhereRolledBack>(path, rollBack(journal), [&](const QString& copy) {
        DamageWhereRolledBack where;
        if (const std::unique_ptr<Database> db = Database::openExisting(copy)) {
            if (const QStringList findings = CheckDatabase(*db, false); !findings.isEmpty())
                where = FindDamageWhereRolledBack(path, copy, *db, journal,
                                                  AttributeDamage(findings, copy, ReadTableShapes(*db)));
        }
        return where;
    });
}

JournalStanding JudgeJournalByItsRollBack(const QString& path, const QString& password,
                                          const std::function<void()>& tick)
{
    const RollbackJournal journal = ReadRollbackJournal(path);
    const JournalStanding standing = JudgeJournal(path, journal);
    if (standing == JournalStanding::Foreign && FitsTheFileButForPageOne(path, journal))
        return ownButForPageOne(path, journal, password, tick) ? JournalStanding::Whole : standing;
    // A journal with a record that fails its checksum, or cut short, is the
    // file's own damaged: its roll-back is half done, which tells nothing of
    // whose journal it is. Only one all of whose records prove themselves
    // (whole, or but for a header) rolls back all of a write.
    if ((standing != JournalStanding::Whole && standing != JournalStanding::Damaged) || !journal.everyRecordProven())
        return standing;
    struct RolledBack {
        DataFileVerdict verdict;
        bool damagedWhereItWrote = false;
    };
    const std::optional<RolledBack> rolledBack =
        examineCopy<RolledBack>(path, rollBack(journal), [&](const QString& copy) {
            RolledBack found{CheckDataFileContent(copy, password, tick)};
            if (found.verdict.flaw == DataFileFlaw::Damaged) {
                if (const std::unique_ptr<Database> db = Database::openExisting(copy))
                    found.damagedWhereItWrote =
                        FindDamageWhereRolledBack(path, copy, *db, journal, found.verdict.damage).found();
            }
            return found;
        });
    if (!rolledBack || rolledBack->verdict.sound())
        return standing;
    const std::optional<DataFileVerdict> asItStands = verdictOfCopy(path, {}, password, tick);
    if (asItStands && rollBackSpoils(rolledBack->verdict.flaw, asItStands->flaw))
        return JournalStanding::Foreign;
    // Damage elsewhere is the file's own, which the engine's roll-back
    // neither makes nor mends.
    return rolledBack->damagedWhereItWrote ? JournalStanding::Damaged : standing;
}

}  // namespace brivna
