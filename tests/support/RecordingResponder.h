#pragma once
// The tests' responder: it answers the program's modal calls from a script
// (message-box answers, how each form is played, the popup-menu entries to
// choose, the colours and file names chosen, the print dialog) and records
// what the program showed, with the hand-over each modal form found.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <vector>

class QPrintDialog;

namespace brivna::test {

// One call of the program's message box.
struct MessageCall {
    QString text;
    int buttons = 0;
    QString title;
    int icon = 0;
    bool operator==(const MessageCall&) const = default;
};
// Shows a message box call in a failed expectation.
void PrintTo(const MessageCall& call, std::ostream* out);

// Installs itself while it lives; the responder installed before it answers
// again once it is gone (nest them, as scopes do).
class RecordingResponder : public Responder {
public:
    RecordingResponder();
    ~RecordingResponder() override;
    RecordingResponder(const RecordingResponder&) = delete;
    RecordingResponder& operator=(const RecordingResponder&) = delete;

    // ---- The script
    // Message-box answers in order (1 OK, 2 Yes, 3 No); with none left, the
    // default answer (No to a question, else OK).
    std::deque<int> answers;
    // How a shown form is played: call its handlers and return its result
    // code. A form without a play is cancelled.
    std::map<QString, std::function<int(QDialog*)>> plays;
    // The text of the entry to choose in each popup menu, in order; with none
    // left a menu is dismissed. A text the menu lacks fails the test.
    std::deque<QString> menuChoices;
    // The colour dialog's answers in order; an invalid colour, or none left,
    // is Cancel.
    std::deque<QColor> colours;
    // The path chosen in each Save As dialog, in order; an empty one, or none
    // left, is Cancel.
    std::deque<QString> saveNames;
    // The number of the filter chosen in each Save As dialog, in order (0 the
    // first); with none left, the first, which the dialog starts with.
    std::deque<int> saveFilters;
    // Plays the print dialog (the test may set up its printer): true prints.
    // Unset: the dialog is cancelled.
    std::function<bool(QPrintDialog*)> print;

    // ---- The record
    std::vector<QString> shown;            // the forms shown modally, in order
    std::vector<HandOverState> handOvers;  // the hand-over as each of them was shown
    std::vector<MessageCall> messages;     // the program's message boxes
    QStringList systemMessages;            // "title: text" of the system message boxes
    std::vector<QStringList> menus;        // the entries of each popup menu shown
    std::vector<QColor> colourAsked;       // the colour each colour dialog opened on
    std::vector<QString> saveSuggested;    // the name each Save As dialog offered

    // Forgets what was recorded; the script stays.
    void clear();

    int modal(const QString& name, QWidget* form) override;
    int messageBox(const QString& text, int buttons, const QString& title, int icon) override;
    void systemMessage(const QString& text, const QString& title) override;
    QAction* popupMenu(QMenu* menu) override;
    QColor colour(const QColor& initial) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter,
                         QString* chosenFilter) override;
    bool printDialog(QWidget* dialog) override;

private:
    Responder* previous_;
};

// A play that does what the user would do while the form is open, then
// cancels the form.
std::function<int(QDialog*)> CancelAfter(std::function<void()> whileOpen);

}  // namespace brivna::test
