#pragma once
// A fresh data file with the English texts and date patterns, the editors
// registered, stand-ins for the browsers they open, a main window that
// records its refreshes, and the recording responder. Everything is put back
// afterwards.

#include "core/state/SharedState.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/TestDataFile.h"
#include "tests/transactions/RecordingResponder.h"

#include <QDialog>
#include <QLocale>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brivna::test {

class EditorTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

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
        responder->plays[name] = [play](QDialog* dialog) {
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

    std::unique_ptr<RecordingResponder> responder;
    RecordingMainWindow mainWindow;

private:
    std::unique_ptr<ScopedLocale> locale_;
    QStringList registeredBefore_;
    int savedEdition_ = 2;
};

// The windows the editors open; the tests register stand-ins under them.
QStringList StandInForms();

}  // namespace brivna::test
