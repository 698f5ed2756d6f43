#pragma once
// The savings changes report: the savings window's figures as it last showed
// them (its snapshot in the hand-over, never its tree), for the selected node
// and every node below it (the whole tree for Root): the base month's amount,
// the projection after the planned change, and the change per month, quarter
// and year.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportOszczednosciKategorie : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportOszczednosciKategorie(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintSavingsTree();
    void PrintSavingsRow(const SavingsRow& row);

    SavingsSnapshotRecord snapshot_;
};

}  // namespace brivna
