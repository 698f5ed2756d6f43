#include "tests/support/RecordingResponder.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <ostream>

namespace brivna::test {

namespace {

// The entries a user can see in a menu.
QList<QAction*> visibleEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            entries << action;
    }
    return entries;
}

}  // namespace

void PrintTo(const MessageCall& call, std::ostream* out)
{
    *out << '{' << call.title.toStdString() << ": " << call.text.toStdString() << ", buttons " << call.buttons
         << ", icon " << call.icon << '}';
}

std::function<int(QDialog*)> CancelAfter(std::function<void()> whileOpen)
{
    return [whileOpen = std::move(whileOpen)](QDialog* form) {
        whileOpen();
        form->reject();
        return form->result();
    };
}

RecordingResponder::RecordingResponder() : previous_(CurrentResponder()) { SetResponder(this); }

RecordingResponder::~RecordingResponder()
{
    if (CurrentResponder() == this)
        SetResponder(previous_);
}

void RecordingResponder::clear()
{
    shown.clear();
    handOvers.clear();
    messages.clear();
    systemMessages.clear();
    menus.clear();
    colourAsked.clear();
}

int RecordingResponder::modal(const QString& name, QWidget* form)
{
    shown.push_back(name);
    handOvers.push_back(HandOver);
    if (auto it = plays.find(name); it != plays.end())
        return it->second(qobject_cast<QDialog*>(form));
    return Responder::modal(name, form);
}

int RecordingResponder::messageBox(const QString& text, int buttons, const QString& title, int icon)
{
    messages.push_back({text, buttons, title, icon});
    if (answers.empty())
        return Responder::messageBox(text, buttons, title, icon);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingResponder::systemMessage(const QString& text, const QString& title)
{
    systemMessages << title + QStringLiteral(": ") + text;
}

QAction* RecordingResponder::popupMenu(QMenu* menu)
{
    const QList<QAction*> entries = visibleEntries(menu);
    QStringList texts;
    for (const QAction* action : entries)
        texts << action->text();
    menus.push_back(texts);
    if (menuChoices.empty())
        return nullptr;
    const QString choice = menuChoices.front();
    menuChoices.pop_front();
    for (QAction* action : entries) {
        if (action->text() == choice && action->isEnabled())
            return action;
    }
    ADD_FAILURE() << "No enabled entry \"" << choice.toStdString() << "\" in the popup menu: "
                  << texts.join(QStringLiteral(" | ")).toStdString();
    return nullptr;
}

QColor RecordingResponder::colour(const QColor& initial)
{
    colourAsked.push_back(initial);
    if (colours.empty())
        return {};
    const QColor chosen = colours.front();
    colours.pop_front();
    return chosen;
}

}  // namespace brivna::test
