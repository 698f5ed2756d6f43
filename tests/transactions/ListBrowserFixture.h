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

#include <QApplication>
#include <QFile>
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
    // Zeroes the leaf page of a table that holds the middle of its rows (its
    // leaves in the order of the rows, found through dbstat), with the data
    // file closed, as a damaged disk would leave it.
    void zeroMiddleLeafOf(const char* table)
    {
        const qint64 pageSize = db().scalar("PRAGMA page_size").toLongLong();
        std::vector<qint64> leaves;
        for (Recordset rs =
                 db().query({"SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path", {table}});
             !rs.isEof(); rs.moveNext())
            leaves.push_back(rs.value(0).toLongLong());
        ASSERT_GT(leaves.size(), 10u);
        CloseDatabase();
        QFile file(DataFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((leaves[leaves.size() / 2] - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(int(pageSize), '\0')), pageSize);
    }
    // Scrolls a browser's list down to the end of its rows, page by page.
    static void scrollToTheEnd(ListBrowserWindow* window)
    {
        for (int page = 0; page < 100 && ListModel(window->lvwTransakcje).canFetchMore({}); ++page)
            window->lvwTransakcje->scrollToBottom();
        QApplication::processEvents();
    }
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
