// The four lists, the planned-items panel with its totals and alarms, and the
// list commands.
#include "core/data/AccountTotals.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/ListRowsModel.h"
#include "core/ui/MainIcons.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

namespace brivna {

namespace {

// These are plain integers as the lvw..._KeyDown and lvw..._MouseDown handlers receive them, not
// Qt enum values: Qt::Key_Delete has a different number. Code that calls the handlers has to
// translate a Qt key first, or the Delete comparison can't match.
constexpr int DeleteKey = 46;   // the key code of Delete
constexpr int RightButton = 2;  // mouse buttons: 1 left, 2 right, 4 middle

// Lays the list colours of the settings under a list's rows, which are one
// row high as the list now holds them.
void stripe(QTreeView* list) { ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa); }

// The view position of the list's selected row, or -1 when it has none (an
// empty list included).
int selectedRow(const QTreeView* list)
{
    // selectedRows() reports rows whose columns are all selected, which fits the SelectRows
    // behaviour set in createLists; with SingleSelection there is at most one. The models are set
    // on the views without a sorting proxy, so this position is also the row to pass to idAt() and
    // row().
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Selects the row at a view position.
void selectRow(QTreeView* list, int row)
{
    // The row has to exist: selectPosition checks the range first, and pressOnList passes the row
    // of a valid index. The current index is set as well as the selection, so that keyboard
    // movement goes on from this row and the view scrolls to it.
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Selects the row at a 1-based position; a position past the end selects nothing.
void selectPosition(QTreeView* list, qint64 position)
{
    // Clearing comes first so that an out-of-range position leaves no old row selected. Positions
    // count from 1: with three rows, position 3 selects row 2, while 0 and 4 select nothing. The
    // cast to int follows the range check, so a large 64-bit position isn't truncated into a row
    // that exists.
    list->clearSelection();
    if (position >= 1 && position <= list->model()->rowCount())
        selectRow(list, int(position - 1));
}

// Edits the selected income/expense row of the done or the planned list.
void editEntry(QTreeView* list, const EntryListModel& rows, ListSources source)
{
    // With no row selected, the handover fields keep their values and no editor opens; a double
    // click on an empty list ends here.
    const int selected = selectedRow(list);
    if (selected < 0)
        return;
    // The position is handed over counting from 1, which leaves 0 free to mean no row: view row 4
    // goes out as 5. The same field is read back once the editor has returned.
    HandOver.Editor.EditListIndex = selected + 1;
    HandOver.Editor.EditRecordId = rows.idAt(selected);
    // The type isn't stored in the row but derived from its income amount: 0 cents means an
    // expense, anything else an income. A row with both amounts at zero therefore opens as an
    // expense.
    HandOver.Editor.EditRecordType =
        rows.row(selected).incomeCents == 0 ? EditRecordTypes::Expense : EditRecordTypes::Income;
    // The category kind is derived from the record type just set, so this line has to stay after
    // it and before the editor is shown.
    HandOver.Picked.CurrentCategory.Kind = KindOf(HandOver.Editor.EditRecordType);
    HandOver.Editor.ListSource = source;
    // ListSource must be set before this call. Afterwards the position and the source are read
    // again from HandOver rather than from the local variables, so whatever the editor left there
    // decides about the reselection.
    ShowModal(FormNames::frmEdycjaTransakcji);
    // A planned entry that the editor realised has left the list.
    const bool reselect = source == ListSources::Done ? HandOver.Editor.EditListIndex > 0
                                                      : HandOver.Editor.ListSource != ListSources::Realise
                                                            && HandOver.Editor.EditListIndex >= 1;
    // The position may no longer exist if the list has become shorter in the meantime;
    // selectPosition then leaves the list without a selection.
    if (reselect)
        selectPosition(list, HandOver.Editor.EditListIndex);
}

// Works as editEntry does, but through the transfer's own position and id fields, so the two
// editors don't overwrite each other's. ListSource is shared by both. No record type or category
// kind is handed over.
void editTransfer(QTreeView* list, const TransferListModel& rows, ListSources source)
{
    const int selected = selectedRow(list);
    if (selected < 0)
        return;
    HandOver.Editor.TransferListIndex = selected + 1;
    HandOver.Editor.EditTransferId = rows.idAt(selected);
    HandOver.Editor.ListSource = source;
    ShowModal(FormNames::frmEdycjaTransakcjiWewnetrznej);
    // For the done list only the position counts. For the planned list the source must also not
    // have become Realise: if it went out as Planned and came back as Realise, nothing is
    // reselected even when the position is still 2.
    const bool reselect = source == ListSources::Done ? HandOver.Editor.TransferListIndex > 0
                                                      : HandOver.Editor.ListSource != ListSources::Realise
                                                            && HandOver.Editor.TransferListIndex >= 1;
    if (reselect)
        selectPosition(list, HandOver.Editor.TransferListIndex);
}

// Asks whether to delete the selected row and deletes it by its id after a
// Yes; true when the list is to be refreshed: the row went, or had already
// gone. A delete that fails says so and changes nothing.
bool askAndDelete(QTreeView* list, const ListRowsModel& rows, MainList table, const QString& question,
                  const QString& title)
{
    // Without a selection the answer is false before any question is asked, so the Delete key on
    // an empty list does nothing.
    const int selected = selectedRow(list);
    if (selected < 0)
        return false;
    // The table decides three things below: which column holds the description, whether a space
    // follows the question, and which id field of HandOver is filled. A new table of transfers has
    // to be added to this test.
    const bool transfer = table == MainList::Transfers || table == MainList::PlannedTransfers;
    const int descriptionColumn = transfer ? int(TransferListModel::Description) : int(EntryListModel::Description);
    const QString description = rows.index(selected, descriptionColumn).data().toString();
    // The space is inserted only for transfers; for entries the description follows the question
    // text directly, so any gap there has to come from that text. An empty description still
    // leaves the closing question mark.
    const QString text = question + (transfer ? QStringLiteral(" ") : QString())
                         + frmMain::MainQuoteIfNotEmpty(description) + QStringLiteral(" ?");
    // Only the answer 2 goes on to delete; any other result of the box leaves the database and the
    // lists as they are.
    if (MyMsgBox(text, 2, title, 1) != 2)
        return false;
    const qint64 id = rows.idAt(selected);
    (transfer ? HandOver.Editor.EditTransferId : HandOver.Editor.EditRecordId) = id;
    // The order matters: SharedDatabase() is dereferenced only after ConnectDatabase() has
    // succeeded. No connection and a failed delete take the same path, with a message and no
    // refresh.
    if (!ConnectDatabase() || DeleteListRow(*SharedDatabase(), table, id) == RowDelete::Failed) {
        SayNotDeleted();
        return false;
    }
    // Reached for every result other than Failed, so a row that was already gone also causes a
    // refresh and disappears from the list.
    return true;
}

// Selects the item under the pointer; the right button then sets the list
// source and returns the index of the context-menu entry chosen (-1: none).
template <size_t N>
int pressOnList(QTreeView* list, int button, int x, int y, ListSources source, QMenu* menu,
                const std::array<QAction*, N>& entries)
{
    // x and y are coordinates of the list's viewport, as indexAt expects; the menu position below
    // is mapped from the same viewport. A press below the last row gives an invalid index, so no
    // menu opens there.
    const QModelIndex at = list->indexAt(QPoint(x, y));
    if (!at.isValid())
        return -1;
    // The row is selected before the menu opens, because the edit and delete commands later act on
    // the list's selected row and are not told where the pointer was.
    selectRow(list, at.row());
    if (button != RightButton)
        return -1;
    // The done and the planned list share one menu, so this is how the timer handlers learn which
    // list the command belongs to. It is set before the menu opens, and a left press leaves it
    // unchanged.
    HandOver.Editor.ListSource = source;
    QAction* chosen = ExecPopupMenu(menu, list->viewport()->mapToGlobal(QPoint(x, y)));
    // The position in the array is the command number that the timer handlers switch on. A menu
    // closed without a choice gives a null action; testing it first keeps it from matching an
    // entry that is itself null.
    for (size_t i = 0; i < N; ++i)
        if (chosen && entries[i] == chosen)
            return int(i);
    return -1;
}

// Column headers of the two list kinds, in column order.
const char* const TransactionColumns[] = {"Data", "Przychód", "Wydatek", "Kategoria", "Konto", "Kontrahent", "Opis"};
// The order has to agree with the columns of TransferListModel and with the key arrays in
// applyListTexts, since captions are matched by position alone.
const char* const TransferColumns[] = {"Data", "Kwota", "z konta", "na konto", "Opis"};

// The captions of a list's columns: the texts of their keys, or the names
// above while no keys are given.
template <std::size_t N>
QStringList ColumnCaptions(const char* const (&names)[N], const char* const* keys = nullptr)
{
    // The number of captions comes from the names, because the keys arrive as a bare pointer
    // without a length. A key array must have at least as many entries as its names, 7 for entries
    // and 5 for transfers; a shorter one would be read past its end.
    QStringList captions;
    // Keys are plain ASCII, while the names hold Polish letters and need the UTF-8 conversion.
    // With keys given, the name is still passed along to GetText as its second argument.
    for (std::size_t c = 0; c < N; ++c)
        captions << (keys ? GetText(QString::fromLatin1(keys[c]), QString::fromUtf8(names[c]))
                          : QString::fromUtf8(names[c]));
    return captions;
}

}  // namespace

// ---- Making the lists and the planned-items panel ----------------------------------

// The four lists with their headings and "more" icons.
void frmMain::createLists(QWidget* client)
{
    // Builds one list, so that the four share the same behaviour. The view becomes a child of the
    // client widget, which then owns it, while the model belongs to the window.
    auto list = [&](const QString& name, ListRowsModel* model, int left, int top, int width, int height) {
        auto* l = new QTreeView(client);
        l->setObjectName(name);
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setAllColumnsShowFocus(true);
        // Single selection of whole rows is what selectedRow and the commands built on it rely on:
        // they take the first selected row and ignore the rest.
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The column widths come from applyLayout as shares of the list's width. With no
        // horizontal scroll bar, no stretched last column and no moving of sections, those shares
        // stay as set and in model order.
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setModel(model);
        l->header()->setStretchLastSection(false);
        l->header()->setSectionsMovable(false);
        // resizeSection raises a width below the minimum to that minimum, so a low value lets
        // narrow columns keep the share computed for them.
        l->header()->setMinimumSectionSize(10);
        QFont listFont = l->font();
        // The size is in pixels rather than points, so the row height doesn't follow the screen's
        // font resolution; the list heights below are chosen for rows of this type.
        listFont.setPixelSize(10);
        l->setFont(listFont);
        l->header()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 1px 2px; }"));
        PlaceTwips(l, left, top, width, height);
        return l;
    };
    // The models are made before the views, because list() hands each one to its view. The window
    // is their parent and deletes them.
    doneEntries_ = new EntryListModel(this);
    plannedEntries_ = new EntryListModel(this);
    doneTransfers_ = new TransferListModel(this);
    plannedTransfers_ = new TransferListModel(this);
    // No keys are passed yet, so the headers start with the built-in names; applyListTexts
    // replaces them with the keyed texts.
    for (EntryListModel* rows : {doneEntries_, plannedEntries_})
        rows->setHeaders(ColumnCaptions(TransactionColumns));
    for (TransferListModel* rows : {doneTransfers_, plannedTransfers_})
        rows->setHeaders(ColumnCaptions(TransferColumns));
    // Each heading is a band 240 high (16 pixels, as high as the icon beside
    // it) that ends where its list begins: a band 300 high stands above the
    // list and paints over its top edge and header, 50 to 60 twips deep. The
    // planned lists start 240 higher and are 885 high, so that their three
    // rows stand whole under the header in the lists' type (at 680 two show,
    // beside a scroll bar); the latest lists, 2250 high, still hold their ten
    // rows. The middle row of panels starts together at 4440, below them.
    lvwTransakcje = list(QStringLiteral("lvwTransakcje"), doneEntries_, 70, 840, 7632, 2250);
    lvwZaplanowane = list(QStringLiteral("lvwZaplanowane"), plannedEntries_, 70, 3360, 7632, 885);
    lvwWewnetrzne = list(QStringLiteral("lvwWewnetrzne"), doneTransfers_, 7772, 840, 4170, 2250);
    lvwWewnetrzneZaplanowane =
        list(QStringLiteral("lvwWewnetrzneZaplanowane"), plannedTransfers_, 7772, 3360, 4170, 885);

    // Builds one heading as a clickable link. Only the height is fixed, at 240 twips; at 15 twips
    // to a pixel that is the 16 pixels of the icon beside it.
    auto heading = [&](const QString& name, const char* text, int left, int top, int width) {
        ClickLabel* l = NewClickLabel(client, name, text);
        SetBold(l);
        ShowAsLink(l);
        Mark(l, "e");
        PlaceTwips(l, left, top, width, 240);
        return l;
    };
    lblTransakcje = heading(QStringLiteral("lblTransakcje"), "Wykonane transakcje", 70, 600, 7632);
    lblZaplanowane = heading(QStringLiteral("lblZaplanowane"), " Zaplanowane transakcje", 70, 3105, 7632);
    lblWewnetrzne = heading(QStringLiteral("lblWewnetrzne"), "Wykonane transfery", 7772, 600, 4170);
    lblWewnetrzneZaplanowane =
        heading(QStringLiteral("lblWewnetrzneZaplanowane"), "Zaplanowane transfery", 7772, 3105, 4170);
    // The index order is done entries, planned entries, done transfers, planned transfers, and
    // picWiecej_Click, applyListTexts and applyLayout depend on it. The left edge puts an icon 250
    // twips before the right edge of its list: 70 + 7632 - 250 = 7452, the same rule as in
    // ComputeMainLayout.
    const int moreTops[] = {600, 3105, 600, 3105};
    const int moreLefts[] = {7452, 7452, 11690, 11690};
    for (int i = 0; i < 4; ++i) {
        picWiecej[i] = NewPicture(client, Indexed("picWiecej", i), MainIconKind::More);
        Mark(picWiecej[i], "t");
        PlaceTwips(picWiecej[i], moreLefts[i], moreTops[i], 240, 240);
    }
    picTransakcje = NewMainLabel(client, QStringLiteral("picTransakcje"), "");
    picWewnetrzne = NewMainLabel(client, QStringLiteral("picWewnetrzne"), "");
    for (QLabel* band : {picTransakcje, picWewnetrzne}) {
        SetControlKind(band, ControlKind::PictureBox);
        PlaceTwips(band, 0, 0, 165, 180);
        band->hide();
    }
    // These timers put the chosen menu command off until control is back in the event loop. They
    // are single-shot, so one start gives one timeout and the command doesn't repeat.
    tmrBugTransakcje = NewTimer(this, QStringLiteral("tmrBugTransakcje"), 1, false);
    tmrBugWewnetrzne = NewTimer(this, QStringLiteral("tmrBugWewnetrzne"), 1, false);
    tmrBugTransakcje->setSingleShot(true);
    tmrBugWewnetrzne->setSingleShot(true);

    connect(tmrBugTransakcje, &QTimer::timeout, this, &frmMain::tmrBugTransakcje_Timer);
    connect(tmrBugWewnetrzne, &QTimer::timeout, this, &frmMain::tmrBugWewnetrzne_Timer);
    connect(lblTransakcje, &ClickLabel::clicked, this, &frmMain::lblTransakcje_Click);
    connect(lblZaplanowane, &ClickLabel::clicked, this, &frmMain::lblZaplanowane_Click);
    connect(lblWewnetrzne, &ClickLabel::clicked, this, &frmMain::lblWewnetrzne_Click);
    connect(lblWewnetrzneZaplanowane, &ClickLabel::clicked, this, &frmMain::lblWewnetrzneZaplanowane_Click);
    // The index is captured by value, since the loop variable no longer exists when the click
    // arrives.
    for (int i = 0; i < 4; ++i)
        connect(picWiecej[i], &ClickLabel::clicked, this, [this, i] { picWiecej_Click(i); });
}

// Builds two blocks, incomes above expenses, 1080 twips apart. In each, a heading stands over two
// lines, all items and overdue ones, and an alarm picture stands at the right.
void frmMain::createPlannedPanel(QWidget* client)
{
    fraZaplanowane = NewMainFrame(client, QStringLiteral("fraZaplanowane"));
    PlaceTwips(fraZaplanowane, 7800, 4440, 4140, 2055);
    const char* const plannedHeadings[] = {" Zaplanowane przychody", " Zaplanowane wydatki"};
    const char* const lupkaTexts[] = {"Wszystkie", "Opóźnione", "Wszystkie", "Opóźnione"};
    // Holds the addresses of the four label members, so that the loop below can create them by
    // index. The order has to match valueNames and the line index: incomes, overdue incomes,
    // expenses, overdue expenses.
    QLabel** valueLabels[] = {&lblZaplanowanePrzychody, &lblZaleglePrzychody, &lblZaplanowaneWydatki,
                              &lblZalegleWydatki};
    const char* const valueNames[] = {"lblZaplanowanePrzychody", "lblZaleglePrzychody", "lblZaplanowaneWydatki",
                                      "lblZalegleWydatki"};
    for (int h = 0; h < 2; ++h) {
        lblRamkaZaplanowane[h] = NewMainLabel(fraZaplanowane, Indexed("lblRamkaZaplanowane", h), plannedHeadings[h]);
        MarkHeading(lblRamkaZaplanowane[h]);
        PlaceTwips(lblRamkaZaplanowane[h], 0, h * 1080, 4065, 255);
        imgAlarmy[h] = NewMainLabel(fraZaplanowane, Indexed("imgAlarmy", h), "");
        // 24 pixels fill the 360 twips of the label, at 15 twips to a pixel.
        imgAlarmy[h]->setPixmap(MainIcon(MainIconKind::Alarm).pixmap(24, 24));
        SetControlKind(imgAlarmy[h], ControlKind::Unpainted);
        PlaceTwips(imgAlarmy[h], 3240, h * 1080 + 450, 360, 360);
        // Stays hidden until MainShowScheduledTotals finds an overdue amount above zero.
        imgAlarmy[h]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        // i / 2 picks the block and i % 2 the line within it. The tops are 345, 660, 1425 and
        // 1740: for i = 3 that is 1080 + 345 + 315.
        const int top = (i / 2) * 1080 + 345 + (i % 2) * 315;
        picZaplanowane[i] = NewPicture(fraZaplanowane, Indexed("picZaplanowane", i), MainIconKind::Magnifier);
        PlaceTwips(picZaplanowane[i], 90, top, 240, 240);
        lblLupka[i] = NewClickLabel(fraZaplanowane, Indexed("lblLupka", i), lupkaTexts[i]);
        SetUnderlined(lblLupka[i]);
        PlaceTwips(lblLupka[i], 405, top, 1200, 240);
        *valueLabels[i] = NewAmountLabel(fraZaplanowane, QString::fromLatin1(valueNames[i]));
        PlaceTwips(*valueLabels[i], 1620, top, 1500, 240);
    }
    // The magnifier and the label beside it pass on the same index, which picZaplanowane_Click
    // takes apart into side and overdue.
    for (int i = 0; i < 4; ++i) {
        connect(picZaplanowane[i], &ClickLabel::clicked, this, [this, i] { picZaplanowane_Click(i); });
        connect(lblLupka[i], &ClickLabel::clicked, this, [this, i] { lblLupka_Click(i); });
    }
}

// The context menus of the lists live outside the menu bar; their own
// captions are never shown.
void frmMain::createListContextMenus()
{
    // One menu serves both entry lists and the second one both transfer lists. Which list a
    // command acts on is not held in the menu but in HandOver.Editor.ListSource.
    mnuNiewidTransakcje = addMenu(nullptr, "mnuNiewidTransakcje", nullptr, "mnuNiewidTransakcje");
    const char* const transactionOptions[] = {"Edycja transakcji", "Kasowanie transakcji", "Przegląd transakcji",
                                              "Nowy przychód", "Nowy wydatek"};
    static const char* const transactionOptionKeys[] = {"frmMain165", "frmMain166", "frmMain167", "frmMain168",
                                                        "frmMain169"};
    // The loop runs over the member array, so the captions and keys need at least as many entries
    // as it has. Their order is fixed by the switch in tmrBugTransakcje_Timer: inserting an entry
    // in the middle would shift the commands.
    for (int i = 0; i < int(mnuNiewidTransakcjeOpcje.size()); ++i) {
        mnuNiewidTransakcjeOpcje[i] = addMenuEntry(mnuNiewidTransakcje, "mnuNiewidTransakcjeOpcje",
                                                   transactionOptionKeys[i], transactionOptions[i]);
        // addMenuEntry gets the same name for each entry; the indexed object name set afterwards
        // tells them apart.
        mnuNiewidTransakcjeOpcje[i]->setObjectName(Indexed("mnuNiewidTransakcjeOpcje", i));
    }
    mnuNiewidWewnetrzne = addMenu(nullptr, "mnuNiewidWewnetrzne", nullptr, "mnuNiewidWewnetrzne");
    const char* const transferOptions[] = {"Edycja transakcji", "Kasowanie transakcji", "Przegląd transakcji",
                                           "Nowa transakcja"};
    static const char* const transferOptionKeys[] = {"frmMain170", "frmMain171", "frmMain172", "frmMain173"};
    // The same scheme with four entries, numbered as the cases in tmrBugWewnetrzne_Timer.
    for (int i = 0; i < int(mnuNiewidWewnetrzneOpcje.size()); ++i) {
        mnuNiewidWewnetrzneOpcje[i] =
            addMenuEntry(mnuNiewidWewnetrzne, "mnuNiewidWewnetrzneOpcje", transferOptionKeys[i], transferOptions[i]);
        mnuNiewidWewnetrzneOpcje[i]->setObjectName(Indexed("mnuNiewidWewnetrzneOpcje", i));
    }
    // A triggered action takes the same route as a choice returned by pressOnList: it records its
    // index and starts the timer.
    for (int i = 0; i < int(mnuNiewidTransakcjeOpcje.size()); ++i)
        connect(mnuNiewidTransakcjeOpcje[i], &QAction::triggered, this,
                [this, i] { mnuNiewidTransakcjeOpcje_Click(i); });
    for (int i = 0; i < int(mnuNiewidWewnetrzneOpcje.size()); ++i)
        connect(mnuNiewidWewnetrzneOpcje[i], &QAction::triggered, this,
                [this, i] { mnuNiewidWewnetrzneOpcje_Click(i); });
}

// Can only run after createLists, whose models and labels it fills. The key arrays are in column
// order, with separate keys for the done and the planned list, though both kinds share the
// built-in names.
void frmMain::applyListTexts()
{
    static const char* const plannedTransferHeaders[] = {"frmMain41", "frmMain42", "frmMain43", "frmMain44",
                                                         "frmMain45"};
    static const char* const transferHeaders[] = {"frmMain46", "frmMain47", "frmMain48", "frmMain49", "frmMain50"};
    static const char* const plannedHeaders[] = {"frmMain51", "frmMain52", "frmMain53", "frmMain54",
                                                 "frmMain55", "frmMain56", "frmMain57"};
    static const char* const doneHeaders[] = {"frmMain58", "frmMain59", "frmMain60", "frmMain61",
                                              "frmMain62", "frmMain63", "frmMain64"};
    plannedTransfers_->setHeaders(ColumnCaptions(TransferColumns, plannedTransferHeaders));
    doneTransfers_->setHeaders(ColumnCaptions(TransferColumns, transferHeaders));
    plannedEntries_->setHeaders(ColumnCaptions(TransactionColumns, plannedHeaders));
    doneEntries_->setHeaders(ColumnCaptions(TransactionColumns, doneHeaders));

    SetCaption(lblTransakcje, "frmMain100", "Wykonane transakcje");
    SetTip(lblTransakcje, "frmMain236", "Pokaż więcej transakcji");
    // Set directly instead of through SetCaption, because the heading starts with a space that
    // isn't part of the keyed text; createLists gives it the same space.
    lblZaplanowane->setText(QLatin1Char(' ') + TextOf("frmMain98", "Zaplanowane transakcje"));
    SetTip(lblZaplanowane, "frmMain238", "Pokaż więcej transakcji zaplanowanych");
    SetCaption(lblWewnetrzne, "frmMain96", "Wykonane transfery");
    SetTip(lblWewnetrzne, "frmMain237", "Pokaż więcej transferów");
    SetCaption(lblWewnetrzneZaplanowane, "frmMain94", "Zaplanowane transfery");
    SetTip(lblWewnetrzneZaplanowane, "frmMain239", "Pokaż więcej transferów zaplanowanych");
    SetTip(picWiecej[0], "frmMain101", "Pokaż więcej transakcji");
    SetTip(picWiecej[1], "frmMain99", "Pokaż więcej transakcji zaplanowanych");
    SetTip(picWiecej[2], "frmMain97", "Pokaż więcej transferów");
    SetTip(picWiecej[3], "frmMain95", "Pokaż więcej transferów zaplanowanych");
}

// Can only run after createPlannedPanel. The indexes follow that panel: 0 and 1 are incomes, 2 and
// 3 expenses, and the odd ones are overdue.
void frmMain::applyPlannedPanelTexts()
{
    SetTip(picZaplanowane[3], "frmMain27", "Przejrzyj zaległe wydatki");
    SetTip(picZaplanowane[2], "frmMain28", "Przejrzyj zaplanowane wydatki");
    SetTip(picZaplanowane[1], "frmMain29", "Przejrzyj zaległe przychody");
    SetTip(picZaplanowane[0], "frmMain30", "Przejrzyj zaplanowane przychody");
    // The leading space is put back in front of the keyed text, as in the heading's first caption.
    lblRamkaZaplanowane[1]->setText(QLatin1Char(' ') + TextOf("frmMain31", "Zaplanowane wydatki"));
    lblRamkaZaplanowane[0]->setText(QLatin1Char(' ') + TextOf("frmMain36", "Zaplanowane przychody"));
    SetCaption(lblLupka[0], "frmMain37", "Wszystkie");
    SetTip(lblLupka[0], "frmMain38", "Pokaż wszystkie zaplanowane przychody");
    SetCaption(lblLupka[1], "frmMain39", "Opóźnione");
    SetTip(lblLupka[1], "frmMain40", "Pokaż opóźnione zaplanowane przychody");
    SetCaption(lblLupka[2], "frmMain34", "Wszystkie");
    SetTip(lblLupka[2], "frmMain35", "Pokaż wszystkie zaplanowane wydatki");
    SetCaption(lblLupka[3], "frmMain32", "Opóźnione");
    SetTip(lblLupka[3], "frmMain33", "Pokaż opóźnione zaplanowane wydatki");
}

// ---- Refreshing the lists -----------------------------------------------------

void frmMain::OdswiezMain()
{
    // Without a connection the list is given no rows, so it goes empty instead of showing old
    // ones. The database pointer is dereferenced only in the connected branch.
    doneEntries_->setRows(ConnectDatabase() ? QueryLatestEntries(*SharedDatabase()) : std::vector<EntryListRow>{});
    // Has to follow setRows, because the colours are laid under the rows the list holds at that
    // moment.
    stripe(lvwTransakcje);
}

// The refresh to call after a change to planned entries: besides the list it renews the totals,
// the alarms and the reminder text, which would otherwise still show the old state.
void frmMain::OdswiezMainZaplanowane()
{
    plannedEntries_->setRows(ConnectDatabase() ? QueryNextPlannedEntries(*SharedDatabase())
                                               : std::vector<EntryListRow>{});
    stripe(lvwZaplanowane);
    MainShowScheduledTotals();
    MainBuildReminderText();
}

void frmMain::OdswiezMainWewnetrzne()
{
    doneTransfers_->setRows(
        ConnectDatabase() ? QueryLatestTransfers(*SharedDatabase()) : std::vector<TransferListRow>{}, {});
    stripe(lvwWewnetrzne);
}

// Planned transfers also feed the reminder text, so it is rebuilt here. The totals are left alone,
// as they cover incomes and expenses.
void frmMain::OdswiezMainWewnetrzneZaplanowane()
{
    plannedTransfers_->setRows(
        ConnectDatabase() ? QueryLatestPlannedTransfers(*SharedDatabase()) : std::vector<TransferListRow>{}, {});
    stripe(lvwWewnetrzneZaplanowane);
    MainBuildReminderText();
}

void frmMain::MainShowScheduledTotals()
{
    // Totals that could not be read stay blank, never 0.
    const std::optional<PlannedTotals> totals =
        SharedDatabase() ? QueryPlannedTotals(*SharedDatabase(), Today()) : std::nullopt;
    // Without totals this gives default figures, which only the alarm tests go on to use; the
    // labels check the optional itself.
    const PlannedTotals figures = totals.value_or(PlannedTotals{});
    // Distinguishes a total of zero, which is written as a number, from one that couldn't be read,
    // which gives an empty text.
    const auto text = [&](double figure) { return totals ? PlainNumberText(figure) : QString(); };
    lblZaplanowanePrzychody->setText(text(figures.income));
    lblZaplanowaneWydatki->setText(text(figures.expense));
    lblZaleglePrzychody->setText(text(figures.overdueIncome));
    lblZalegleWydatki->setText(text(figures.overdueExpense));
    // An alarm needs an overdue amount above zero. Planned items that are not yet overdue don't
    // raise it.
    imgAlarmy[0]->setVisible(figures.overdueIncome > 0);
    imgAlarmy[1]->setVisible(figures.overdueExpense > 0);
}

// ---- Editing ------------------------------------------------------------------

void frmMain::lvwTransakcje_DblClick() { editEntry(lvwTransakcje, *doneEntries_, ListSources::Done); }
// The source passed has to fit the list, because editEntry picks its reselection rule by it: only
// a planned entry can leave its list by being realised.
void frmMain::lvwZaplanowane_DblClick() { editEntry(lvwZaplanowane, *plannedEntries_, ListSources::Planned); }
void frmMain::lvwWewnetrzne_DblClick() { editTransfer(lvwWewnetrzne, *doneTransfers_, ListSources::Done); }
void frmMain::lvwWewnetrzneZaplanowane_DblClick()
{
    editTransfer(lvwWewnetrzneZaplanowane, *plannedTransfers_, ListSources::Planned);
}

// ---- Deleting -----------------------------------------------------------------

void frmMain::MainDeleteTransaction()
{
    // Both the list and StanKont are refreshed, because a done transaction that is removed also
    // counts in the accounts. After a No or a failed delete neither runs.
    if (askAndDelete(lvwTransakcje, *doneEntries_, MainList::Transactions, GetText(QStringLiteral("frmMain183")),
                     GetText(QStringLiteral("frmMain184")))) {
        OdswiezMain();
        StanKont();
    }
}

// StanKont isn't called here, unlike for a done entry. The refresh also renews the totals, the
// alarms and the reminder text.
void frmMain::MainDeleteScheduled()
{
    if (askAndDelete(lvwZaplanowane, *plannedEntries_, MainList::Planned, GetText(QStringLiteral("frmMain185")),
                     GetText(QStringLiteral("frmMain186"))))
        OdswiezMainZaplanowane();
}

// As for done transactions, the list is refreshed first and StanKont follows, since a transfer
// moves money between accounts.
void frmMain::MainDeleteTransfer()
{
    if (askAndDelete(lvwWewnetrzne, *doneTransfers_, MainList::Transfers, GetText(QStringLiteral("frmMain187")),
                     GetText(QStringLiteral("frmMain188")))) {
        OdswiezMainWewnetrzne();
        StanKont();
    }
}

// Like the planned entry, it leaves StanKont out; the refresh also rebuilds the reminder text.
void frmMain::MainDeleteScheduledTransfer()
{
    if (askAndDelete(lvwWewnetrzneZaplanowane, *plannedTransfers_, MainList::PlannedTransfers,
                     GetText(QStringLiteral("frmMain189")), GetText(QStringLiteral("frmMain190"))))
        OdswiezMainWewnetrzneZaplanowane();
}

// Only Delete is handled. The key doesn't delete at once: the command asks first and does nothing
// without a selected row.
void frmMain::lvwTransakcje_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteTransaction();
}

void frmMain::lvwZaplanowane_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteScheduled();
}

void frmMain::lvwWewnetrzne_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteTransfer();
}

void frmMain::lvwWewnetrzneZaplanowane_KeyDown(int keyCode, int)
{
    if (keyCode == DeleteKey)
        MainDeleteScheduledTransfer();
}

// ---- Context menus: the command runs from a timer after the menu has closed ----

void frmMain::lvwTransakcje_MouseDown(int button, int, int x, int y)
{
    // The call returns after the menu has closed. -1 covers a left press, a press outside the rows
    // and a menu left without a choice, so only a real choice gets through the test below.
    const int chosen =
        pressOnList(lvwTransakcje, button, x, y, ListSources::Done, mnuNiewidTransakcje, mnuNiewidTransakcjeOpcje);
    if (chosen >= 0)
        mnuNiewidTransakcjeOpcje_Click(chosen);
}

// Uses the same menu as the done list; passing Planned is what makes the later command edit or
// delete in this list.
void frmMain::lvwZaplanowane_MouseDown(int button, int, int x, int y)
{
    const int chosen =
        pressOnList(lvwZaplanowane, button, x, y, ListSources::Planned, mnuNiewidTransakcje, mnuNiewidTransakcjeOpcje);
    if (chosen >= 0)
        mnuNiewidTransakcjeOpcje_Click(chosen);
}

void frmMain::lvwWewnetrzne_MouseDown(int button, int, int x, int y)
{
    const int chosen =
        pressOnList(lvwWewnetrzne, button, x, y, ListSources::Done, mnuNiewidWewnetrzne, mnuNiewidWewnetrzneOpcje);
    if (chosen >= 0)
        mnuNiewidWewnetrzneOpcje_Click(chosen);
}

// Shares the transfer menu with the done transfers and differs from them only in the list and the
// source it passes.
void frmMain::lvwWewnetrzneZaplanowane_MouseDown(int button, int, int x, int y)
{
    const int chosen = pressOnList(lvwWewnetrzneZaplanowane, button, x, y, ListSources::Planned, mnuNiewidWewnetrzne,
                                   mnuNiewidWewnetrzneOpcje);
    if (chosen >= 0)
        mnuNiewidWewnetrzneOpcje_Click(chosen);
}

// Only records the command and starts the timer. If it is called twice for one choice before the
// timeout, the second call writes the same index and restarts the timer, so the command still runs
// once.
void frmMain::mnuNiewidTransakcjeOpcje_Click(int index)
{
    PendingContextCommand = index;
    tmrBugTransakcje->start();
}

// PendingContextCommand is shared with the entry menu; the timer that is started decides whether
// the number is read as an entry or a transfer command.
void frmMain::mnuNiewidWewnetrzneOpcje_Click(int index)
{
    PendingContextCommand = index;
    tmrBugWewnetrzne->start();
}

void frmMain::tmrBugTransakcje_Timer()
{
    tmrBugTransakcje->stop();
    // The source is read now, at the timeout, as pressOnList left it. It has to be taken before
    // the command runs, since the commands may change it.
    const bool done = HandOver.Editor.ListSource == ListSources::Done;
    switch (PendingContextCommand) {
    case 0:
        // Runs the same path as a double click, on the row that pressOnList selected under the
        // pointer.
        done ? lvwTransakcje_DblClick() : lvwZaplanowane_DblClick();
        break;
    case 1:
        done ? MainDeleteTransaction() : MainDeleteScheduled();
        break;
    case 2:
        // The browser gets no list argument; it opens with the ListSource already in HandOver, so
        // the menu on the planned list leads to Planned.
        MainBrowseTransactions();
        break;
    case 3:
        MainNewIncome();
        break;
    case 4:
        MainNewExpense();
        break;
    default:
        break;
    }
}

// The counterpart for transfers. Commands 0 to 2 mean the same as for entries, but 3 is a new
// transfer and there is no 4.
void frmMain::tmrBugWewnetrzne_Timer()
{
    tmrBugWewnetrzne->stop();
    const bool done = HandOver.Editor.ListSource == ListSources::Done;
    switch (PendingContextCommand) {
    case 0:
        done ? lvwWewnetrzne_DblClick() : lvwWewnetrzneZaplanowane_DblClick();
        break;
    case 1:
        done ? MainDeleteTransfer() : MainDeleteScheduledTransfer();
        break;
    case 2:
        MainBrowseTransfers();
        break;
    case 3:
        MainNewTransfer();
        break;
    default:
        break;
    }
}

// ---- Browsing -----------------------------------------------------------------

void frmMain::picWiecej_Click(int index)
{
    // Even indexes stand for the done lists and odd ones for the planned; 0 and 1 browse entries,
    // 2 and 3 transfers. The source has to be set before the browse call, which doesn't set it
    // itself.
    switch (index) {
    case 0:
        HandOver.Editor.ListSource = ListSources::Done;
        MainBrowseTransactions();
        break;
    case 1:
        HandOver.Editor.ListSource = ListSources::Planned;
        MainBrowseTransactions();
        break;
    case 2:
        HandOver.Editor.ListSource = ListSources::Done;
        MainBrowseTransfers();
        break;
    case 3:
        HandOver.Editor.ListSource = ListSources::Planned;
        MainBrowseTransfers();
        break;
    default:
        break;
    }
}

// The headings act as their icons do, with the same numbers, so a change to picWiecej_Click covers
// both.
void frmMain::lblTransakcje_Click() { picWiecej_Click(0); }
void frmMain::lblZaplanowane_Click() { picWiecej_Click(1); }
void frmMain::lblWewnetrzne_Click() { picWiecej_Click(2); }
void frmMain::lblWewnetrzneZaplanowane_Click() { picWiecej_Click(3); }

// Clears the filter left by an earlier drill-down, so that the browser doesn't open narrowed to
// one side or account. Position 0 means that no row is handed over. ListSource and the period are
// used as they stand, so the caller has to set the source.
void frmMain::MainBrowseTransactions()
{
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain176"));
    HandOver.Editor.EditListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

// Does the same through the transfers' own filter and position, leaving those of the entries
// unchanged.
void frmMain::MainBrowseTransfers()
{
    HandOver.Browser.TransferFilter.Filter = {};
    HandOver.Browser.TransferFilter.Caption = GetText(QStringLiteral("frmMain177"));
    HandOver.Editor.TransferListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcjiWewnetrznych);
}

// ---- Drill-downs of the planned panel and the balance panel -----------------------

void frmMain::lblLupka_Click(int index) { picZaplanowane_Click(index); }

void frmMain::picZaplanowane_Click(int index)
{
    static const char* const captionKeys[] = {"frmMain210", "frmMain211", "frmMain212", "frmMain213"};
    // Has to come before captionKeys is indexed, and it also keeps a bad index from touching the
    // shared state.
    if (index < 0 || index > 3)
        return;
    // The browser's own period and filter must not outlive it.
    KeepShared keep(HandOver.Period.PeriodKind, HandOver.Browser.TransactionFilter, HandOver.Period.DateRangeFrom,
                    HandOver.Period.DateRangeTo);

    // ListSource is not among the values that keep restores, so it stays Planned after the browser
    // has closed.
    HandOver.Editor.ListSource = ListSources::Planned;
    // Index 3, for example, is overdue and not below 2: it opens the expenses of a limited range
    // under the caption frmMain213. Index 0 opens all planned incomes.
    const bool overdue = index == 1 || index == 3;
    HandOver.Period.PeriodKind = overdue ? PeriodKinds::Range : PeriodKinds::All;
    if (overdue) {
        HandOver.Period.DateRangeFrom = QDate(2001, 1, 1);
        // The range ends yesterday, so an item planned for today isn't counted as overdue: on 10
        // May it runs to 9 May. For the kind All the range isn't touched.
        HandOver.Period.DateRangeTo = Today().addDays(-1);
    }
    // The whole filter is reset before the side is set, so nothing from an earlier browse narrows
    // the result.
    HandOver.Browser.TransactionFilter.Filter = {};
    HandOver.Browser.TransactionFilter.Filter.Side = index < 2 ? EntrySide::Incomes : EntrySide::Expenses;
    HandOver.Browser.TransactionFilter.Caption = GetText(QString::fromLatin1(captionKeys[index]));
    HandOver.Editor.EditListIndex = 0;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

// Unlike picZaplanowane_Click, it restores nothing afterwards: the filter and the period kind
// Month stay in the shared state once the browser has closed.
void frmMain::lblStanObrotow_Click(int index)
{
    HandOver.Browser.TransactionFilter.Filter = {};
    // The sides are named by what they leave out: index 0 excludes expenses, any other index
    // excludes incomes.
    HandOver.Browser.TransactionFilter.Filter.Side = index == 0 ? EntrySide::WithoutExpense : EntrySide::WithoutIncome;
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain178"));
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Editor.EditListIndex = 0;
    HandOver.Editor.ListSource = ListSources::Done;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::lblStanKont_Click(int index)
{
    // Labels count from 0 and account kinds from 1, so label 0 opens kind 1. The same number goes
    // into the filter and the caption, which keeps the two in step.
    const int kind = index + 1;
    HandOver.Browser.TransactionFilter.Filter = {};
    // Only the account scope is set on the cleared filter, so incomes and expenses of that kind
    // are both left in.
    HandOver.Browser.TransactionFilter.Filter.Account = AccountScope::kind(kind);
    HandOver.Browser.TransactionFilter.Caption = GetText(QStringLiteral("frmMain182")) + u' ' + AccountKindName(kind);
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    HandOver.Editor.EditListIndex = 0;
    HandOver.Editor.ListSource = ListSources::Done;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

}  // namespace brivna
