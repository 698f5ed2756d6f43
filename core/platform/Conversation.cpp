#include "core/platform/Conversation.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>

namespace brivna {

namespace {

void printLine(FILE* stream, const QString& text)
{
    std::fputs(qUtf8Printable(text), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

bool ConsoleConversation::ask(const QString& text, const QString&, MessageIcon)
{
    printLine(stdout, text + QStringLiteral(" Yes"));
    return true;
}

void ConsoleConversation::tell(const QString& text, const QString&, MessageIcon) { printLine(stdout, text); }

void ConsoleConversation::fail(const QString& text, const QString&, MessageIcon) { printLine(stderr, text); }

QString ConsoleConversation::chooseFile(const QString&, const QString&, FileChoice) { return givenFile_; }

int MessageBoxConversation::show(const QString& text, const QString& title, MessageIcon icon, bool yesNo)
{
    QMessageBox box(boxIcon(icon), title.isEmpty() ? programTitle_ : title, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, window_);
    return box.exec();
}

bool MessageBoxConversation::ask(const QString& text, const QString& title, MessageIcon icon)
{
    return show(text, title, icon, true) == QMessageBox::Yes;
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
    if (choice == FileChoice::Open)
        return QFileDialog::getOpenFileName(window_, QString(), start, filter);
    return QFileDialog::getSaveFileName(window_, QString(), start, filter);
}

}  // namespace brivna
