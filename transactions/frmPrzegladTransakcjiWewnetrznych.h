#pragma once
// The transfer browser: the done (ListSources::Done) or planned transfers under
// the opener's filter (TransferFilter) and the shared period, newest
// first, each with its amount counted relative to the opener's account kind
// or account. Edits open the transfer editor; the report is the transfer list
// report of the same rows.

#include "transactions/ListBrowserWindow.h"

namespace brivna {

class TransferListModel;

class frmPrzegladTransakcjiWewnetrznych : public ListBrowserWindow {
    Q_OBJECT
public:
    explicit frmPrzegladTransakcjiWewnetrznych(QWidget* parent = nullptr);

    void Form_Load();

    TransferListModel* model() const { return model_; }

protected:
    bool LoadRows(Ledger ledger, const PeriodFilterRecord& period) override;
    void HandListToReport() const override;
    void EditRow(int viewRow) override;
    RowDelete DeleteStored(qint64 id) override;
    QString ReportForm() const override;
    QString FilterCaption() const override;
    void RefreshMainWindow() override;

private:
    frmPrzegladTransakcjiWewnetrznych(TransferListModel* model, QWidget* parent);
    TransferListModel* model_;
    TransferListFilter listed_;  // the filter of the last load
};

}  // namespace brivna
