#pragma once
// Plondra's texts, held by the program itself in both languages; it shows
// those of the edition language it fixes at start.

#include <QString>

namespace brivna {

struct PlondraTexts {
    QString product;   // Label2
    QString sideBand;  // Label3
    QString question;  // Label4
    QString warning;   // Label5
    QString uninstallButton;
    QString keepButton;
    QString confirmation;
    QString confirmationTitle;
    QString scriptMissing;
    QString scriptMissingTitle;
    QString mainProgramRunning;
    QString reminderRunning;
    // An uninstall script that is not safe to run, or that could not be started.
    QString scriptUnsafe;
    QString startFailed;
    // Devededu, or a program the lock file does not name as one of ours,
    // holds the data file.
    QString archiveProgramRunning;
    QString dataFileInUse;
    // What the removal did, said before the program ends: the script's
    // outcome ("%1" the program folder; for a failure "%1" its exit status
    // and "%2" the folder), then where the data stays ("%1" the data folder).
    QString removed;
    QString scriptFailed;
    QString dataKept;
};

// The texts of edition language 1 (Polish) or 2 (English).
const PlondraTexts& PlondraTextsFor(int editionLanguage);

// The window's caption, the same in both languages.
inline QString PlondraCaption() { return QStringLiteral("Instalator"); }

}  // namespace brivna
