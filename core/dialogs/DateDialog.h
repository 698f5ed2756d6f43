#pragma once
// What the two date dialogs (frmZakresDat, frmZmianaDaty) share: their size,
// the OK, Cancel and Help buttons along the bottom, and their painting on
// activation. Each dialog adds its labels and pickers and its own OK.

#include "core/ui/FormWindow.h"

class QPushButton;

namespace brivna {

class DateDialog : public FormWindow {
    Q_OBJECT
public:
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;

    virtual void cmdOk_Click() = 0;
    // Closes without storing anything.
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

protected:
    DateDialog(QWidget* parent, const QString& name);
};

}  // namespace brivna
