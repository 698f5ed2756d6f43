#pragma once
// The questions to the help desk: the list with each question's status (not
// sent, sent and waiting, answered), add, edit and delete, and the two
// exchanges with the help desk: send the questions not sent yet, fetch the
// answers of those sent. Each list refill runs when the window becomes active
// (also when a dialog or message over it closes); without a user id of the
// online account the window says so and closes.
//
// While an exchange runs the window is locked: its six commands are disabled
// and Esc and the close box do nothing, so nothing is sent twice and no
// question disappears under the run.

#include "core/ui/FormWindow.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brivna {

class frmZadajPytanie : public FormWindow {
    Q_OBJECT
public:
    explicit frmZadajPytanie(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void cmdAnuluj_Click();
    void cmdDodaj_Click();
    void cmdEdytuj_Click();
    void cmdKasuj_Click();
    void cmdWyslijPytania_Click();
    void cmdPobierzOdpowiedzi_Click();
    void lvwPytania_Click();
    void lvwPytania_DblClick();

    // Refills the list, the two counts and their labels; without a user id
    // tells the user and closes the window instead.
    void RefreshQuestionList();
    // The question as messages quote it: whole when short, else cut after the
    // first blank from its 30th character on; " ..." follows either way.
    static QString ShortenQuestionText(const QString& text);

    // True while a send or fetch run is under way.
    bool Running() const { return running_; }
    // The counts of the last refill: not sent, sent without an answer.
    int NotSentCount() const { return notSent_; }
    int UnansweredCount() const { return unanswered_; }

    QLabel* Label1[3] = {};
    QTreeWidget* lvwPytania = nullptr;
    QPushButton *cmdDodaj = nullptr, *cmdEdytuj = nullptr, *cmdKasuj = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPlainTextEdit *txtPytanie = nullptr, *txtOdpowiedz = nullptr;
    QGroupBox* fraStatus = nullptr;
    QLabel *lblNieWyslane = nullptr, *lblBezOdpowiedzi = nullptr;
    QPushButton *cmdWyslijPytania = nullptr, *cmdPobierzOdpowiedzi = nullptr;
    QPushButton* cmdAnuluj = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The reply of one request, or "" after a transport failure, which the
    // user is told of first (the failure as the title of a system message).
    QString PostQuestion(const QString& question);
    QString FetchQuestionAnswer(const QString& serverId);
    QString Exchange(const QString& page, const QString& value, const char* failureKey, const char* failureText);
    void ShowQuestionDialog(qint64 id);  // 0: a new question
    void SetRunning(bool running);
    void SelectById(qint64 id);
    QTreeWidgetItem* SelectedRow() const;

    bool running_ = false;
    bool activatedSinceShown_ = false;
    int notSent_ = 0;
    int unanswered_ = 0;
};

}  // namespace brivna
