#pragma once
// How the companion programs (the archive utility and the uninstaller) talk
// to their user. In their window: the program's message box (the one Brivna
// shows, which grows with its text and stays on the screen) and the system's
// file dialog.
// On the command line (for scripts and scheduled backups): no window at all,
// every question taken as answered Yes, messages on standard output, errors
// on standard error, and the file named on the command line in place of the
// file dialog. The same commands run behind both.

#include <QString>

class QWidget;

namespace brivna {

enum class MessageIcon { None, Question, Exclamation, Critical };

// Whether a file is chosen to be written (a save dialog, an existing file
// replaced only after a question) or to be read (an open dialog, the file
// must exist).
enum class FileChoice { Save, Open };

class Conversation {
public:
    virtual ~Conversation() = default;
    // A question with Yes and No buttons; true for Yes.
    virtual bool ask(const QString& text, const QString& title, MessageIcon icon) = 0;
    // A message with an OK button.
    virtual void tell(const QString& text, const QString& title, MessageIcon icon) = 0;
    // A message that reports a refusal or a failure.
    virtual void fail(const QString& text, const QString& title, MessageIcon icon) = 0;
    // The file the user names; empty when the choice is cancelled. `start`
    // is the file suggested (to save) or the folder shown first (to open);
    // `filter` is a file dialog's filter ("Description (*.fns)").
    virtual QString chooseFile(const QString& start, const QString& filter, FileChoice choice) = 0;
};

// The command-line form: the chosen file is the one given at start.
class ConsoleConversation : public Conversation {
public:
    explicit ConsoleConversation(QString givenFile = QString()) : givenFile_(std::move(givenFile)) {}
    bool ask(const QString& text, const QString& title, MessageIcon icon) override;
    void tell(const QString& text, const QString& title, MessageIcon icon) override;
    void fail(const QString& text, const QString& title, MessageIcon icon) override;
    QString chooseFile(const QString& start, const QString& filter, FileChoice choice) override;

private:
    QString givenFile_;
};

// The window form: the program's message box over a window. A message
// without a title of its own shows the program's title.
class MessageBoxConversation : public Conversation {
public:
    MessageBoxConversation(QWidget* window, QString programTitle) :
        window_(window), programTitle_(std::move(programTitle))
    {}
    bool ask(const QString& text, const QString& title, MessageIcon icon) override;
    void tell(const QString& text, const QString& title, MessageIcon icon) override;
    void fail(const QString& text, const QString& title, MessageIcon icon) override;
    QString chooseFile(const QString& start, const QString& filter, FileChoice choice) override;

private:
    int show(const QString& text, const QString& title, MessageIcon icon, bool yesNo);
    QWidget* window_;
    QString programTitle_;
};

}  // namespace brivna
