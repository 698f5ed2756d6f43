#pragma once
// The two windows kept ready for recurring transactions, a feature the
// program does not carry out yet: the list (frmOkresowe) and the editor
// (frmEdycjaOkresowych). Neither reads nor writes data; only Help acts.

#include "core/ui/FormWindow.h"

#include <array>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace brivna {

class frmOkresowe : public FormWindow {
    Q_OBJECT
public:
    explicit frmOkresowe(QWidget* parent = nullptr);
    void cmdPomoc_Click();

    QTreeWidget* lvwOkresowe = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtKlucz = nullptr;
    QPushButton* cmdNowySzablon = nullptr;
    QPushButton* cmdEdytuj = nullptr;
    QPushButton* cmdKasuj = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;
};

class frmEdycjaOkresowych : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaOkresowych(QWidget* parent = nullptr);
    void cmdPomoc_Click();

    QGroupBox* Frame1 = nullptr;  // the period of validity
    QLabel* Label6 = nullptr;
    QDateEdit* dtpOdDaty = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* dtpDoDaty = nullptr;
    QGroupBox* frmCzestotliwosc = nullptr;  // the frequency
    std::array<QRadioButton*, 7> optCzestotliwosc{};
    QPushButton* cmdPomoc = nullptr;
};

}  // namespace brivna
