#pragma once
// The working-date dialog: the date that stands for today in the periods and
// that new entries are booked with, read from and stored into WorkingDate.

#include "core/dialogs/DateDialog.h"

class QDateEdit;
class QLabel;

namespace brivna {

class frmZmianaDaty : public DateDialog {
    Q_OBJECT
public:
    explicit frmZmianaDaty(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QDateEdit* mvwData = nullptr;

    void Form_Load();
    void cmdOk_Click() override;
};

}  // namespace brivna
