#pragma once
// The basic help page: what a transaction, a transfer and a template are,
// each beside pictures of the main window's command-bar buttons that belong
// to it (with their tool tips; the pictures do nothing). Laid out like the
// wizard's pages, with a side band in the system's selection colours.

#include "core/ui/FormWindow.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace brivna {

class frmKreatorPomoc : public FormWindow {
    Q_OBJECT
public:
    explicit frmKreatorPomoc(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate() override;
    void cmdAnuluj_Click();

    QLabel *lblBoczek, *imgLogo, *lblBoczek1, *lblBoczek2;
    // Indices 3 to 5 as the page numbers them; 0 to 2 are not used.
    std::array<QLabel*, 6> lblPytanie{};
    std::array<QLabel*, 6> lblOdpowiedz{};
    // Indices 0, 1, 2, 6, 7 and 8, as on the main window's command bar.
    std::array<QPushButton*, 9> cmdMenu{};
    std::array<QFrame*, 2> Line2{};
    QFrame* Line1;
    QPushButton* cmdAnuluj;
};

}  // namespace brivna
