#pragma once
// What starts when the user logs in: the program, its reminder mode ("a":
// write the reminder file and start the reminder program) or nothing; only
// one of the two at a time. The options show the entry that is really
// installed; OK installs the choice (a per-user auto-start entry) and records
// it in the settings row. The desktop shortcut is made at once by its button.

#include "core/ui/FormWindow.h"

#include <QStringList>

#include <array>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brivna {

class frmKonfiguracja : public FormWindow {
    Q_OBJECT
public:
    explicit frmKonfiguracja(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdUtworzSkrot_Click();
    // The rule that only one of the two starts: the program's "Yes" turns the reminder off.
    void optAutoStart_Click(int index);

    QGroupBox* Frame3;
    QPushButton* cmdUtworzSkrot;
    QGroupBox* Frame1;
    std::array<QLabel*, 5> Label3{};
    QGroupBox* Frame2;
    std::array<QRadioButton*, 2> optAutoStart{};
    QGroupBox* Frame4;
    std::array<QRadioButton*, 2> optAutoStartTikkel{};
    QLabel* Label1;
    QLabel* imgObrazek;
    QFrame* Line1;
    QPushButton *cmdOk, *cmdAnuluj;
};

// The name of the program's auto-start entry, and the arguments of its reminder mode.
inline const QString AutoStartEntryName = QStringLiteral("Brivna");
inline const QStringList ReminderModeArguments{QStringLiteral("a")};

}  // namespace brivna
