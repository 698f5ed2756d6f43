// The notepad in the bottom panel: at most 2000 characters, kept in the
// settings row between runs.
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SetupQueries.h"
#include "core/ui/Controls.h"
#include "core/ui/MainIcons.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>

namespace brivna {

// The notepad's caption, box and buttons in the bottom panel.
void frmMain::createNotepad()
{
    lblNotatki = NewMainLabel(fraBottom, QStringLiteral("lblNotatki"), "Notatki :");
    SetBold(lblNotatki);
    PlaceTwips(lblNotatki, 5505, 30, 2145, 240);
    txtNotatnik = new QPlainTextEdit(fraBottom);
    txtNotatnik->setObjectName(QStringLiteral("txtNotatnik"));
    PlaceTwips(txtNotatnik, 5475, 270, 5580, 1695);
    const MainIconKind notepadIcons[] = {MainIconKind::Clear, MainIconKind::Copy, MainIconKind::Paste};
    for (int i = 0; i < int(cmdNotatnik.size()); ++i) {
        cmdNotatnik[i] = NewToolButton(fraBottom, Indexed("cmdNotatnik", i), notepadIcons[i], 16);
        PlaceTwips(cmdNotatnik[i], 11340, 270 + i * 375, 360, 360);
    }
    for (int i = 0; i < int(cmdNotatnik.size()); ++i)
        connect(cmdNotatnik[i], &QToolButton::clicked, this, [this, i] { cmdNotatnik_Click(i); });
    connect(txtNotatnik, &QPlainTextEdit::textChanged, this, &frmMain::limitNotepad);
}

void frmMain::applyNotepadTexts()
{
    SetTip(cmdNotatnik[2], "frmMain15", "Wklej zawartość schowka Windows");
    SetTip(cmdNotatnik[1], "frmMain16", "Skopiuj do schowka Windows");
    SetTip(cmdNotatnik[0], "frmMain17", "Skasuj zawartość notatnika");
    SetCaption(lblNotatki, "frmMain19", "Notatki :");
}

void frmMain::setNotepadText(const QString& text) { txtNotatnik->setPlainText(LeftWhole(text, NotepadMaxLength)); }

// The box holds at most 2000 characters however the text got there: typing
// beyond the limit or pasting a longer text keeps the first 2000, never half
// of a character made of two (an emoji).
void frmMain::limitNotepad()
{
    const QString text = txtNotatnik->toPlainText();
    if (text.size() <= NotepadMaxLength)
        return;
    const QString kept = LeftWhole(text, NotepadMaxLength);
    QTextCursor cursor = txtNotatnik->textCursor();
    const int position = std::min<int>(cursor.position(), int(kept.size()));
    const QSignalBlocker blocker(txtNotatnik);
    txtNotatnik->setPlainText(kept);
    cursor = txtNotatnik->textCursor();
    cursor.setPosition(position);
    txtNotatnik->setTextCursor(cursor);
}

void frmMain::cmdNotatnik_Click(int index)
{
    switch (index) {
    case 0:
        txtNotatnik->clear();
        break;
    case 1:
        QApplication::clipboard()->setText(txtNotatnik->toPlainText());
        break;
    case 2: {
        // The clipboard's text goes in at the start of the selection; a
        // selected stretch stays, after the pasted part.
        const int at = txtNotatnik->textCursor().selectionStart();
        const QString pasted = QApplication::clipboard()->text();
        const QString old = txtNotatnik->toPlainText();
        {
            const QSignalBlocker blocker(txtNotatnik);
            setNotepadText(old.left(at) + pasted + old.mid(at));
        }
        QTextCursor cursor = txtNotatnik->textCursor();
        cursor.setPosition(std::min<int>(at + pasted.size(), txtNotatnik->toPlainText().size()));
        txtNotatnik->setTextCursor(cursor);
        break;
    }
    default:
        break;
    }
    txtNotatnik->setFocus();
}

bool frmMain::MainSaveNotepad()
{
    // A notepad left as it was stored is not written again: closing after
    // damage was met (when nothing more can be written) loses nothing.
    const QString text = txtNotatnik->toPlainText();
    if (text == notepadStored_)
        return true;
    // The settings table has one row; the text goes in as typed, apostrophes included.
    if (!ConnectDatabase() || !SaveNotepad(*SharedDatabase(), text))
        return false;
    notepadStored_ = text;
    return true;
}

bool frmMain::MainCloseWithoutNotepad()
{
    return MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmMainBladNotatnika"),
                                           QStringLiteral("Nie udało się zapisać notatnika w pliku danych. Zamknąć "
                                                          "program mimo to? Zmiany w notatniku zostaną utracone."))),
                    2, GetText(QStringLiteral("OgolneBladPlikuDanychTytul"), QStringLiteral("Błąd pliku danych")), 2)
           == 2;
}

}  // namespace brivna
