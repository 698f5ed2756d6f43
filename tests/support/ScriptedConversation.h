#pragma once
// A Conversation for window tests of the companion programs: questions are
// answered from a queue (Yes when it is empty), the file dialog returns the
// file set beforehand, and every message is recorded.

#include "core/platform/Conversation.h"

#include <QList>
#include <QStringList>

namespace brivna::test {

class ScriptedConversation : public Conversation {
public:
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
        bool failure;
    };

    QList<bool> answers;  // the answers to the next questions, in order
    QString chosenFile;   // what the file dialog returns; empty is Cancel
    QStringList questions;
    QList<Message> messages;
    int fileDialogs = 0;
    // What the last file dialog was asked: to save or to open, and where it starts.
    FileChoice fileChoice = FileChoice::Save;
    QString fileDialogStart;

    bool ask(const QString& text, const QString&, MessageIcon) override
    {
        questions << text;
        return answers.isEmpty() || answers.takeFirst();
    }
    void tell(const QString& text, const QString& title, MessageIcon icon) override
    {
        messages.append({text, title, icon, false});
    }
    void fail(const QString& text, const QString& title, MessageIcon icon) override
    {
        messages.append({text, title, icon, true});
    }
    QString chooseFile(const QString& start, const QString&, FileChoice choice) override
    {
        ++fileDialogs;
        fileChoice = choice;
        fileDialogStart = start;
        return chosenFile;
    }
};

}  // namespace brivna::test
