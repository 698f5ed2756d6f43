#pragma once
// The transfer template list: every transfer template, managed or picked
// (TemplateListWindow).

#include "transactions/TemplateListWindow.h"

namespace brivna {

class frmSzablonyWewnetrzne : public TemplateListWindow {
    Q_OBJECT
public:
    explicit frmSzablonyWewnetrzne(QWidget* parent = nullptr);

protected:
    std::vector<std::pair<qint64, QStringList>> Rows(Database& db, const QString& search) override;
    bool DeleteRow(Database& db, qint64 id) override;
    std::pair<QString, QString> DeleteQuestion(const QString& name) override;
    // After Edit the focus stays in the search box.
    bool FocusListAfterEdit() const override { return false; }
};

}  // namespace brivna
