#pragma once
// The income/expense template list: the templates of CurrentTemplate.Kind
// (1 income, 2 expense), managed or picked (TemplateListWindow).

#include "transactions/TemplateListWindow.h"

namespace brivna {

class frmSzablonyZewnetrzne : public TemplateListWindow {
    Q_OBJECT
public:
    explicit frmSzablonyZewnetrzne(QWidget* parent = nullptr);

protected:
    std::vector<std::pair<qint64, QStringList>> Rows(Database& db, const QString& search) override;
    bool DeleteRow(Database& db, qint64 id) override;
    std::pair<QString, QString> DeleteQuestion(const QString& name) override;
    // A new template starts with no account, category or counterparty.
    void PrepareNew() override;
    void AfterReload() override;
};

}  // namespace brivna
