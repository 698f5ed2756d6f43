#pragma once
// The two list browsers over a fresh data file: the editor fixture with
// stand-ins for the report windows and the date-range dialog, and helpers
// that read the list back.

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/ListBrowserWindow.h"
#include "core/ui/ListRowsModel.h"

#include <QTreeView>

#include <vector>

namespace brivna::test {

class ListBrowserTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterStandIns(ChildStandIns());
    }
    static QStringList ChildStandIns()
    {
        return {FormNames::frmRaportTransakcji, FormNames::frmRaportTransakcjiWewnetrznych, FormNames::frmZakresDat};
    }

    // Loads a browser through the registry as its opener shows it.
    template <typename Window>
    Window* open(const QString& name)
    {
        auto* window = FormAs<Window>(name);
        window->show();
        window->Form_Activate();
        return window;
    }
    // The ids of the listed rows, top to bottom.
    static std::vector<qint64> ids(const ListBrowserWindow* window)
    {
        auto* model = static_cast<ListRowsModel*>(window->lvwTransakcje->model());
        std::vector<qint64> result;
        for (int row = 0; row < model->rowCount(); ++row)
            result.push_back(model->idAt(row));
        return result;
    }
    // The texts of one column, top to bottom, without blanks around them.
    static QStringList column(const ListBrowserWindow* window, int column)
    {
        auto* model = window->lvwTransakcje->model();
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, column).data().toString().trimmed();  // amounts keep a blank for the group
        return result;
    }
    static void select(ListBrowserWindow* window, int viewRow)
    {
        window->lvwTransakcje->setCurrentIndex(window->lvwTransakcje->model()->index(viewRow, 0));
    }
    static int selectedRow(const ListBrowserWindow* window)
    {
        const QModelIndexList rows = window->lvwTransakcje->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // The sort mark a header shows: 1 down (descending), 2 up (ascending), 0 none.
    static int headerMark(const ListBrowserWindow* window, int column)
    {
        auto* model = static_cast<ListRowsModel*>(window->lvwTransakcje->model());
        if (model->headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull())
            return 0;
        return model->sortOrder() == Qt::DescendingOrder ? 1 : 2;
    }
};

}  // namespace brivna::test
