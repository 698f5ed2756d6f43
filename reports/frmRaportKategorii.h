#pragma once
// The categories report: the categories of one kind for a period in code
// order, each directly before its subtree, with its share of its parent's sum
// and its total (its own entries and those of every category below it); the
// detailed form lists each category's own entries under its line.

#include "reports/ReportWindow.h"

namespace brivna {

class frmRaportKategorii : public ReportWindow {
    Q_OBJECT
public:
    explicit frmRaportKategorii(QWidget* parent = nullptr);
    void Naglowek() override;

protected:
    void BuildReport() override;

private:
    void PrintCategoryRows();

    CategoryRecord category_;
    bool detailed_ = false;
};

}  // namespace brivna
