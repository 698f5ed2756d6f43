#pragma once
// Devededu's one window: the side band with the logo and the product's name,
// and the four commands on the data file (archive, restore, compact,
// repair) each with its description, and Close.

#include "archive/DataFileCommands.h"
#include "archive/DevededuTexts.h"
#include "core/platform/Conversation.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace brivna {

class frmDevededu : public QDialog {
    Q_OBJECT
public:
    // The window talks to its user through `conversation`; without one it
    // uses the system's message boxes and file dialog.
    explicit frmDevededu(Conversation* conversation = nullptr, QWidget* parent = nullptr);
    ~frmDevededu() override;

    // The start check: false, after the refusal message, while another
    // program holds the data file; the window is then not to be shown.
    bool Form_Load();

    void cmdArchiwuj_Click();
    void cmdOdtworz_Click();
    void cmdKompaktuj_Click();
    void cmdNaprawBazeDanych_Click();
    void cmdZamknij_Click();

    QLabel* Label2 = nullptr;
    QLabel* Picture1 = nullptr;
    std::array<QLabel*, 2> Label3{};
    QFrame* Line1 = nullptr;
    std::array<QLabel*, 4> Label4{};
    std::array<QFrame*, 4> Line2{};
    QPushButton* cmdArchiwuj = nullptr;
    QPushButton* cmdOdtworz = nullptr;
    QPushButton* cmdKompaktuj = nullptr;
    QPushButton* cmdNaprawBazeDanych = nullptr;
    QPushButton* cmdZamknij = nullptr;
    QLabel* lblCzekac = nullptr;
    // Moves while a command's long work goes on; shown with lblCzekac.
    QProgressBar* prgPraca = nullptr;

    // The window stays open while a command works (Escape, the close box).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showWaiting(bool on);
    void showStep(const QString& step);
    // Keeps the window painted and the bar moving during the work.
    void keepPainted();

    const DevededuTexts& texts_;
    std::unique_ptr<Conversation> ownConversation_;
    Conversation* conversation_;
    DataFileCommands commands_;
    bool working_ = false;
    QElapsedTimer sinceEvents_;
};

}  // namespace brivna
