#pragma once
// The recording responder: answers message boxes from a script, plays the
// modal forms the tests choose, and records what was shown with the hand-over
// at that moment. Installs itself for its lifetime.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace brivna::test {

struct RecordedMessage {
    QString text;
    int buttons = 0;
    QString title;
    int icon = 0;
};

class RecordingResponder : public Responder {
public:
    RecordingResponder() { SetResponder(this); }
    ~RecordingResponder() override { SetResponder(nullptr); }
    RecordingResponder(const RecordingResponder&) = delete;
    RecordingResponder& operator=(const RecordingResponder&) = delete;

    std::deque<int> answers;  // message-box answers in order; then No (Yes/No) or OK
    std::map<QString, std::function<int(QDialog*)>> plays;  // how a shown form is played
    std::vector<QString> shown;             // modal forms, in order
    std::vector<HandOverState> handOvers;   // the hand-over as each was shown
    std::vector<RecordedMessage> messages;  // the program's message boxes
    std::vector<RecordedMessage> systemMessages;

    int modal(const QString& name, QWidget* form) override
    {
        shown.push_back(name);
        handOvers.push_back(HandOver);
        if (auto it = plays.find(name); it != plays.end())
            return it->second(qobject_cast<QDialog*>(form));
        return Responder::modal(name, form);
    }
    int messageBox(const QString& text, int buttons, const QString& title, int icon) override
    {
        messages.push_back({text, buttons, title, icon});
        if (answers.empty())
            return Responder::messageBox(text, buttons, title, icon);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void systemMessage(const QString& text, const QString& title) override
    {
        systemMessages.push_back({text, 1, title, 0});
    }
};

}  // namespace brivna::test
