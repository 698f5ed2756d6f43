#pragma once
// A responder that records what the program shows and plays chosen forms.

#include "core/ui/Forms.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>

namespace brivna::test {

class RecordingResponder : public Responder {
public:
    RecordingResponder() { SetResponder(this); }
    ~RecordingResponder() override { SetResponder(nullptr); }

    // How a form is played; forms without a play are cancelled.
    std::map<QString, std::function<int(QDialog*)>> plays;
    QStringList modals;          // forms shown modally, in order
    QStringList messages;        // "title: text" of the program's message boxes
    QStringList systemMessages;  // "title: text" of the system message boxes

    int modal(const QString& name, QWidget* form) override
    {
        modals << name;
        auto it = plays.find(name);
        if (it != plays.end())
            return it->second(qobject_cast<QDialog*>(form));
        return Responder::modal(name, form);
    }
    int messageBox(const QString& text, int buttons, const QString& title, int icon) override
    {
        messages << title + QStringLiteral(": ") + text;
        return Responder::messageBox(text, buttons, title, icon);
    }
    void systemMessage(const QString& text, const QString& title) override
    {
        systemMessages << title + QStringLiteral(": ") + text;
    }
};

}  // namespace brivna::test
