#pragma once
// A loaded main window over a fresh data file, with a responder that records
// every modal window it is asked to show (with the shared variables at that
// moment) and every message box, and answers them from a script.

#include "mainwindow/frmMain.h"

#include "core/ui/Forms.h"
#include "core/state/SharedState.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/TestDataFile.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace brivna::test {

// The shared variables that the main window's commands hand over.
struct HandOver {
    int listSource = 0;
    qint64 editRecordId = -1, editTransferId = -1, editListIndex = -1;
    int editRecordType = 0;
    CategoryRecord category;
    qint64 accountId = -1, counterpartyId = -1;
    qint64 templateId = -1;
    int templateKind = 0;
    int browserMode = 0, templateListMode = 0, detailsPanelOpen = 0;
    int childTop = 0, childLeft = 0;
    int periodKind = -1;
    PeriodFilterRecord periodFilter;
    TransactionFilterRecord transactionFilter;
    TransferFilterRecord transferFilter;
    SqlCondition reportSql;
    QString accountsMode;
    qint64 slipCounterpartyId = -1, slipScheduledId = -1;
    CalculatorRecord calculator;
    int wizardCategorySet = -1, wizardColourProfile = -1;
    bool wizardFinished = true;

    static HandOver Now();
};

struct MessageCall {
    QString text;
    int buttons = 0;
    QString title;
    int icon = 0;
};

class RecordingResponder : public Responder {
public:
    int modal(const QString& name, QWidget* form) override;
    int messageBox(const QString& text, int buttons, const QString& title, int icon) override;

    std::vector<QString> shown;           // the modal windows, in order
    std::vector<HandOver> handOvers;      // the shared variables as each was shown
    std::vector<MessageCall> messages;
    std::deque<int> answers;              // message box answers; then 3 (No) or 1 (OK)
    std::map<QString, std::function<void()>> plays;  // what a window does while shown
};

// The names of the windows that the main window opens; the tests register
// stand-ins under them.
QStringList OpenedForms();


class MainWindowTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the main window (its Form_Load runs on first use).
    frmMain* load();
    QString storedNotepad();

    RecordingResponder responder;
    frmMain* window = nullptr;
};

}  // namespace brivna::test
