/*
 * Carries out questions, messages and file choices either on the console or in windows. The
 * console form answers at once, without waiting for input. The window form sends ask, tell and
 * fail through show, which picks the buttons, title and icon of one message box, and leaves file
 * choices to Qt's dialogs.
 */
#include "core/platform/Conversation.h"

#include "core/platform/MessageWindow.h"

#include <QFileDialog>

#include <cstdio>

namespace brivna {

namespace {

void printLine(FILE* stream, const QString& text)
{
    std::fputs(qUtf8Printable(text), stream);
    std::fputc('\n', stream);
    // Flushed after each line, so that output and errors sent to the same place keep their order
    // and a log is up to date.
    std::fflush(stream);
}

// The message box's icon: a question's, else a warning's for a refusal or
// an error, else the notice's.
int boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question:
        return 1;
    case MessageIcon::Exclamation:
    case MessageIcon::Critical:
        return 2;
    case MessageIcon::None:
        break;
    }
    return 0;
}

}  // namespace

bool ConsoleConversation::ask(const QString& text, const QString&, MessageIcon)
{
    // The answer is printed after the question, so a log shows what was agreed to.
    printLine(stdout, text + QStringLiteral(" Yes"));
    return true;
}

void ConsoleConversation::tell(const QString& text, const QString&, MessageIcon) { printLine(stdout, text); }

void ConsoleConversation::fail(const QString& text, const QString&, MessageIcon) { printLine(stderr, text); }

// The suggested file and the filter play no part here. If no file was given at the start, the
// empty name reads as a cancelled choice.
QString ConsoleConversation::chooseFile(const QString&, const QString&, FileChoice) { return givenFile_; }

int MessageBoxConversation::show(const QString& text, const QString& title, MessageIcon icon, bool yesNo)
{
    MessageWindow box(QStringLiteral("&Yes"), QStringLiteral("&No"), window_);
    // The second argument picks the buttons: 2 for Yes and No, 1 for a single one. An empty title
    // gives way to the program's.
    return box.ShowBox(text, yesNo ? 2 : 1, title.isEmpty() ? programTitle_ : title, boxIcon(icon));
}

bool MessageBoxConversation::ask(const QString& text, const QString& title, MessageIcon icon)
{
    // This 2 is the box's result for Yes, not the button choice passed in show; any other result
    // counts as No.
    return show(text, title, icon, true) == 2;
}

void MessageBoxConversation::tell(const QString& text, const QString& title, MessageIcon icon)
{
    show(text, title, icon, false);
}

void MessageBoxConversation::fail(const QString& text, const QString& title, MessageIcon icon)
{
    show(text, title, icon, false);
}

QString MessageBoxConversation::chooseFile(const QString& start, const QString& filter, FileChoice choice)
{
    // Both dialogs return an empty name when cancelled, as chooseFile promises. The save dialog
    // itself asks before an existing file is chosen.
    if (choice == FileChoice::Open)
        return QFileDialog::getOpenFileName(window_, QString(), start, filter);
    return QFileDialog::getSaveFileName(window_, QString(), start, filter);
}

}  // namespace brivna
