#pragma once
// Plondra's one window: the side band with the logo, the question and the
// warning, and the buttons Uninstall and Preserve the program.

#include "core/platform/Conversation.h"
#include "uninstaller/PlondraTexts.h"
#include "uninstaller/Uninstall.h"

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace brivna {

class Form1 : public QDialog {
    Q_OBJECT
public:
    // The window talks to its user through `conversation`; without one it
    // uses the system's message boxes.
    explicit Form1(Conversation* conversation = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // The removal; the window closes when the program is to end.
    RemovalOutcome cmdOdinstaluj_Click();
    void cmdPozostaw_Click();

    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* cmdOdinstaluj = nullptr;
    QPushButton* cmdPozostaw = nullptr;

private:
    const PlondraTexts& texts_;
    std::unique_ptr<Conversation> ownConversation_;
    Conversation* conversation_;
};

}  // namespace brivna
