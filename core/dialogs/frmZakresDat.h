#pragma once
// The date-range dialog: the first and last day of the range period, read from
// and stored into DateRangeFrom and DateRangeTo. A range whose first day is
// later than its last is refused and not stored.

#include "core/dialogs/DateDialog.h"

class QDateEdit;
class QLabel;

namespace brivna {

class frmZakresDat : public DateDialog {
    Q_OBJECT
public:
    explicit frmZakresDat(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* mvwDataOd = nullptr;
    QDateEdit* mvwDataDo = nullptr;

    void Form_Load();
    void cmdOk_Click() override;
};

}  // namespace brivna
