/*
 * Stands in for the user while a test runs. Each modal call is recorded first and then answered
 * from the matching script queue, whose front entry is used up; form plays are looked up by name
 * instead and can serve repeatedly. When a script has nothing left, the call falls back to the
 * base responder or to a value that means cancel.
 */
#include "tests/support/RecordingResponder.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>

#include <gtest/gtest.h>

#include <optional>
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

// The next answer of a script, taken from it; none when it is used up.
template <typename T>
std::optional<T> takeNext(std::deque<T>& script)
{
    if (script.empty())
        return std::nullopt;
    // The value is moved out before the pop, because pop_front destroys the element that front
    // refers to.
    T next = std::move(script.front());
    script.pop_front();
    return next;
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
        // Rejecting sets the dialog's result, so it has to come before the result is read; the
        // form must not be null.
        form->reject();
        return form->result();
    };
}

RecordingResponder::RecordingResponder() : previous_(CurrentResponder()) { SetResponder(this); }

RecordingResponder::~RecordingResponder()
{
    // Restores the earlier responder only while this one is still installed, so one set later is
    // not displaced.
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
    saveSuggested.clear();
}

int RecordingResponder::modal(const QString& name, QWidget* form)
{
    shown.push_back(name);
    // Copied before the play runs, since its handlers may change the hand-over. Entry i here
    // belongs to entry i of shown.
    handOvers.push_back(HandOver);
    if (auto it = plays.find(name); it != plays.end())
        return it->second(qobject_cast<QDialog*>(form));
    return Responder::modal(name, form);
}

int RecordingResponder::messageBox(const QString& text, int buttons, const QString& title, int icon)
{
    messages.push_back({text, buttons, title, icon});
    if (const std::optional<int> answer = takeNext(answers))
        return *answer;
    return Responder::messageBox(text, buttons, title, icon);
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
    const std::optional<QString> choice = takeNext(menuChoices);
    if (!choice)
        return nullptr;
    // The first enabled entry with the text wins; a disabled one counts as not found and fails the
    // test.
    for (QAction* action : entries) {
        if (action->text() == *choice && action->isEnabled())
            return action;
    }
    ADD_FAILURE() << "No enabled entry \"" << choice->toStdString()
                  << "\" in the popup menu: " << texts.join(QStringLiteral(" | ")).toStdString();
    return nullptr;
}

QColor RecordingResponder::colour(const QColor& initial)
{
    colourAsked.push_back(initial);
    return takeNext(colours).value_or(QColor());
}

QString RecordingResponder::saveFileName(const QString&, const QString& suggested, const QString& filter,
                                         QString* chosenFilter)
{
    saveSuggested.push_back(suggested);
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // Taken even when the caller wants no filter back, which keeps the script in step with the
    // dialogs. With two filters, 1 reports the second and 2 an empty string.
    const int chosen = takeNext(saveFilters).value_or(0);
    if (chosenFilter)
        *chosenFilter = chosen >= 0 && chosen < filters.size() ? filters[chosen] : QString();
    return takeNext(saveNames).value_or(QString());
}

bool RecordingResponder::printDialog(QWidget* dialog)
{
    auto* printDialog = qobject_cast<QPrintDialog*>(dialog);
    // Without a play, or for a widget that is no QPrintDialog, this answers false.
    return print && printDialog && print(printDialog);
}

}  // namespace brivna::test
