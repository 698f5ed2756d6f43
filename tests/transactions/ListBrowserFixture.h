#pragma once
// The two list browsers over a fresh data file: the editor fixture with
// stand-ins for the report windows and the date-range dialog, and helpers
// that read the list back.

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "tests/support/ListViewRows.h"
#include "tests/transactions/EditorFixture.h"
#include "transactions/ListBrowserWindow.h"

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
        std::vector<qint64> result;
        for (int row = 0; row < ListRowCount(window->lvwTransakcje); ++row)
            result.push_back(ListRowId(window->lvwTransakcje, row));
        return result;
    }
    // The texts of one column, top to bottom, without blanks around them.
    static QStringList column(const ListBrowserWindow* window, int column)
    {
        QStringList result;
        for (int row = 0; row < ListRowCount(window->lvwTransakcje); ++row)
            result << ListCell(window->lvwTransakcje, row, column).trimmed();  // amounts keep a blank for the group
        return result;
    }
    static void select(ListBrowserWindow* window, int viewRow) { SelectListRow(window->lvwTransakcje, viewRow); }
    static int selectedRow(const ListBrowserWindow* window) { return SelectedListRow(window->lvwTransakcje); }
    // The sort mark a header shows: 1 down (descending), 2 up (ascending), 0 none.
    static int headerMark(const ListBrowserWindow* window, int column)
    {
        const ListRowsModel& model = ListModel(window->lvwTransakcje);
        if (model.headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull())
            return 0;
        return model.sortOrder() == Qt::DescendingOrder ? 1 : 2;
    }
};

}  // namespace brivna::test
