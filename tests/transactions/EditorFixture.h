#pragma once
// The window-test base in the English edition under a "." locale, the editors
// registered, stand-ins for the browsers they open and a main window that
// records its refreshes.

#include "core/state/SharedState.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/WindowTest.h"

#include <QDialog>
#include <QLocale>
#include <QStringList>

#include <functional>
#include <vector>

namespace brivna::test {

class EditorTest : public WindowTest {
protected:
    EditorTest() { systemLocale = QLocale(QLocale::English, QLocale::UnitedStates); }
    void SetUp() override;

    // A browser in pick mode chooses this record and closes with OK.
    void playAccountPick(const AccountRecord& account);
    void playCategoryPick(const QString& code, const QString& name);
    void playCounterpartyPick(qint64 id, const QString& shortName);
    // The record the account browser writes when the account is chosen.
    AccountRecord pickedAccount(qint64 id);

    // Shows a form through the registry; the play gets the loaded window.
    template <typename Window>
    int show(const QString& name, std::function<void(Window&)> play)
    {
        responder.plays[name] = [play](QDialog* dialog) {
            play(*static_cast<Window*>(dialog));
            return dialog->result();
        };
        return ShowModal(name);
    }

    QString text(const QString& key);
    // The texts of the keys <form><number>, in order.
    QStringList texts(const QString& form, const std::vector<int>& numbers);
    // The titles of the message boxes shown so far.
    QStringList messageTitles() const;
    int count(const char* table);

    RecordingMainWindow mainWindow;
};

// The windows the editors open; the tests register stand-ins under them.
QStringList StandInForms();

}  // namespace brivna::test
