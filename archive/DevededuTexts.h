#pragma once
// Devededu's texts. It reads no texts from the data file (it may be working
// on a damaged or foreign one): it holds them itself, in both languages, and
// shows those of the edition language it fixes at start.

#include <QString>

namespace brivna {

struct DevededuTexts {
    QString caption;  // the window's caption and the lower side-band label
    QString product;  // the side band's product label
    QString archiveButton;
    QString restoreButton;
    QString compactButton;
    QString repairButton;
    QString closeButton;
    QString archiveDescription;
    QString restoreDescription;
    QString compactDescription;
    QString repairDescription;
    QString pleaseWait;
    QString compactDone;
    QString repairDone;
    QString repairFailed;
    QString errorNumber;
    QString restoreFirstQuestion;
    QString restoreFirstTitle;
    QString restoreSecondQuestion;
    QString restoreSecondTitle;
    QString fileFilter;
    QString restoreDone;
    QString archivePrefix;
    QString archiveDone;
    QString mainProgramRunning;
    // In its place when the lock file names another holder of the data file.
    QString reminderRunning;
    QString archiveProgramRunning;
    QString uninstallerRunning;
    QString otherProgramRunning;
    // Reports of failures and of what was done besides, which the program
    // now gives where it used to stay silent.
    QString archiveFailed;
    QString restoreRefused;
    QString restoreFailed;
    QString previousKeptAs;
    QString compactFailed;
    QString indexesRebuilt;
    QString damageFound;
    QString moreLines;  // "... and %1 more" below a list cut short
    QString rowsRecovered;
    QString rowsSaved;        // "%1: %2 saved" (the table, its rows)
    QString rowsLost;         // then ", %1 could not be read"
    QString rowsLostAtLeast;  // or ", at least %1 could not be read"
    QString rowsLostBetween;  // or ", %1 to %2 could not be read"
    QString rowsLostUnknown;  // or that it is not known how many
    QString repairDoneWithLoss;
    QString repairDoneMaybeWithLoss;
    QString doubtfulRows;  // above the rows whose values differ from the indexes
    QString damagedKeptAs;
    QString archiveOntoDataFile;
    QString diskFull;
    // Why a chosen file was not restored, the line after restoreRefused.
    QString fileMissing;
    QString fileUnreadable;
    QString notARegularFile;
    QString notAnSqliteDatabase;
    QString cannotBeOpened;
    QString fileDamaged;
    QString missingTablesOrColumns;
    QString wrongVersionRow;
    QString otherPassword;
    QString foreignSchemaObjects;
    QString schemaObjectNotOurs;
    QString schemaObjectChanged;
    QString schemaObjectMissing;
    QString totalsDiffer;
    // The tool tips of the buttons, the same in both languages.
    QString archiveTip;
    QString restoreTip;
    QString compactTip;
    QString repairTip;
};

// The texts of edition language 1 (Polish) or 2 (English).
const DevededuTexts& DevededuTextsFor(int editionLanguage);

}  // namespace brivna
