#include "core/platform/TemporaryNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <sys/stat.h>

namespace brivna {

namespace {

// What follows a temporary name in the name of a journal set aside for it.
const QLatin1String SetAsideJournal("-replaced-journal");

// A temporary name, an engine side file of one, or a journal set aside for
// one; the first group is the name of the file it stood for, the second
// what follows the temporary name.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+)\.[A-Za-z0-9]{6}\.partial(-journal|-wal|-shm|%1)?$)").arg(SetAsideJournal));
    return pattern;
}

// True when two paths name one regular file (a second name of it, made by link()).
bool nameOneRegularFile(const QString& a, const QString& b)
{
    struct stat first {
    }, second{};
    return ::lstat(QFile::encodeName(a).constData(), &first) == 0
           && ::lstat(QFile::encodeName(b).constData(), &second) == 0 && S_ISREG(first.st_mode)
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The time in a dated name, to the second.
const QString DateStamp = QStringLiteral("yyyy-MM-dd-HHmmss");

// The names DatedNameBeside gives beside `place`, whatever the note.
QRegularExpression datedNames(const QFileInfo& place)
{
    const QString suffix = place.suffix().isEmpty() ? QString() : u'.' + place.suffix();
    return QRegularExpression(
        QStringLiteral(R"(^%1-.+-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?%2$)")
            .arg(QRegularExpression::escape(place.completeBaseName()), QRegularExpression::escape(suffix)));
}

}  // namespace

QString FinalPath(const QString& path)
{
    QFileInfo info(path);
    // A loop of links ends where the system itself stops following them.
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

QString TemporaryNameTemplate(const QString& fileName) { return QStringLiteral(".%1.XXXXXX.partial").arg(fileName); }

QString FileOfTemporaryName(const QString& name)
{
    const QRegularExpressionMatch match = temporaryName().match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString SetAsideJournalName(const QString& temporaryFile) { return temporaryFile + SetAsideJournal; }

void SettleSetAsideJournal(const QString& databaseFile)
{
    const QFileInfo file(FinalPath(databaseFile));
    const QDir dir = file.absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = temporaryName().match(name);
        if (!match.hasMatch() || match.captured(2) != SetAsideJournal || match.captured(1) != file.fileName())
            continue;
        const QString setAside = dir.filePath(name);
        if (QFileInfo::exists(setAside.chopped(SetAsideJournal.size())))
            std::rename(QFile::encodeName(setAside).constData(),
                        QFile::encodeName(file.absoluteFilePath() + QStringLiteral("-journal")).constData());
        else
            QFile::remove(setAside);
    }
}

void RemoveTemporaryLeftovers(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString stoodFor = FileOfTemporaryName(name);
        if (stoodFor.isEmpty() || (!fileName.isEmpty() && stoodFor != fileName))
            continue;
        SettleSetAsideJournal(dir.filePath(stoodFor));
        QFile::remove(dir.filePath(name));
    }
}

void RemoveLeftoversOfKilledRuns(const QString& dataFile)
{
    RemoveUnfinishedKeptCopies(dataFile);
    const QString dataFolder = QFileInfo(dataFile).absolutePath();
    RemoveTemporaryLeftovers(dataFolder);
    const QFileInfo place(FinalPath(dataFile));
    if (QDir(place.absolutePath()) != QDir(dataFolder))
        RemoveTemporaryLeftovers(place.absolutePath(), place.fileName());
}

QString DatedNameBeside(const QString& path, const QString& note)
{
    const QFileInfo place(path);
    const QString stamp = QDateTime::currentDateTime().toString(DateStamp);
    QString name = QStringLiteral("%1-%2-%3").arg(place.completeBaseName(), note, stamp);
    const QString suffix = place.suffix().isEmpty() ? QString() : u'.' + place.suffix();
    // Two copies in one second get a number.
    QString candidate = QDir(place.absolutePath()).filePath(name + suffix);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(place.absolutePath()).filePath(QStringLiteral("%1-%2%3").arg(name).arg(n).arg(suffix));
    return candidate;
}

bool RemoveUnfinishedKeptCopies(const QString& databaseFile)
{
    const QFileInfo place(databaseFile);
    const QString live = FinalPath(databaseFile);
    const QString liveCanonical = QFileInfo(live).canonicalFilePath();
    const QRegularExpression kept = datedNames(place);
    const QDir dir = place.absoluteDir();
    bool unfinished = false;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString path = dir.filePath(name);
        // The data file itself may be a link to a copy kept once.
        if (!kept.match(name).hasMatch() || !nameOneRegularFile(path, live)
            || QFileInfo(path).canonicalFilePath() == liveCanonical)
            continue;
        // The journal copy goes before the name, which a run stopped between the two still finds.
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path);
        unfinished = true;
    }
    return unfinished;
}

}  // namespace brivna
