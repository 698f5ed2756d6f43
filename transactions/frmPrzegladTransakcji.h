#pragma once
// The transaction browser: the done (ListSources::Done) or planned income and
// expense entries under the opener's filter (TransactionFilter) and the
// shared period, newest first, with the sums of the listed incomes and
// expenses and their count. Edits open the income/expense editor; the report
// is the transaction list report of the same rows.

#include "transactions/ListBrowserWindow.h"

namespace brivna {

class EntryListModel;

class frmPrzegladTransakcji : public ListBrowserWindow {
    Q_OBJECT
public:
    explicit frmPrzegladTransakcji(QWidget* parent = nullptr);

    void Form_Load();

    QLabel* Label2 = nullptr;  // "Suma"
    QLabel* lblPrzychody = nullptr;
    QLabel* lblWydatki = nullptr;
    QLabel* lblIloscZapisow = nullptr;

    EntryListModel* model() const { return model_; }

protected:
    bool LoadRows(Ledger ledger, const PeriodFilterRecord& period) override;
    void HandListToReport() const override;
    void ShowTotals() override;
    void EditRow(int viewRow) override;
    RowDelete DeleteStored(qint64 id) override;
    QString ReportForm() const override;
    QString FilterCaption() const override;
    void RefreshMainWindow() override;
    void Form_Resize() override;

private:
    frmPrzegladTransakcji(EntryListModel* model, QWidget* parent);
    EntryListModel* model_;
    EntryListFilter listed_;  // the filter of the last load
};

}  // namespace brivna
