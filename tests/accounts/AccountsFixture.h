#pragma once
// The accounts tests' fixture: a fresh data file in the English edition with
// the date patterns loaded, the working date pinned, the folder's windows
// registered, and a responder that answers the modal calls from a script and
// records what was shown. Shared state and registry are put back afterwards.

#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/TestDataFile.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <ostream>

// Texts show as text in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace brivna::test {

class AccountsResponder : public Responder {
public:
    struct MessageCall {
        QString text;
        int buttons = 0;
        QString title;
        int icon = 0;
    };

    AccountsResponder();
    ~AccountsResponder() override;

    // Message-box answers in order; with none left, No to a question, else OK.
    std::deque<int> answers;
    // How a shown form is played; a form without a play is cancelled.
    std::map<QString, std::function<int(QDialog*)>> plays;
    // The text of the popup-menu entry to choose, in order; none: dismissed.
    std::deque<QString> menuChoices;

    std::vector<QString> shown;            // the forms shown modally, in order
    std::vector<HandOverState> handOvers;  // the hand-over as each was shown
    std::vector<MessageCall> messages;
    std::vector<QStringList> menus;        // the visible entries of each popup menu

    int modal(const QString& name, QWidget* form) override;
    int messageBox(const QString& text, int buttons, const QString& title, int icon) override;
    QAction* popupMenu(QMenu* menu) override;

private:
    Responder* previous_;
};

// A plain dialog registered under a form name for the test's duration, for
// windows of other folders that the accounts windows open.
class StandIns {
public:
    explicit StandIns(const QStringList& names);
    ~StandIns();

private:
    QStringList names_;
};

class AccountsTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The day the tests take as today and as the working date.
    static QDate today() { return {2024, 5, 15}; }
    QString kontaText(qint64 id, const char* column);
    int accountCount();

    AccountsResponder responder;
};

}  // namespace brivna::test
