/*
 * Runs a searchable list of templates from which one can be edited, deleted, created or picked.
 * Derived classes supply the rows, the delete statement and the texts; this class does the layout,
 * the selection and the reloads. Each change of the search text and each return from the editor
 * goes through Reload, which asks Rows again and selects the first row. The selected template
 * travels to the editor and to the caller through the shared HandOver.Picked.CurrentTemplate, so
 * it has to be filled before the editor opens or the window is accepted.
 */
#include "transactions/TemplateListWindow.h"

#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/WindowParts.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace brivna {

namespace {

// Twips. The list starts below the search box, which ends at 450, and the buttons start at 540 +
// 4200 + 120 = 4860.
constexpr int ListTop = 540;
constexpr int ListHeight = 4200;
constexpr int ButtonsTop = ListTop + ListHeight + 120;

}  // namespace

TemplateListWindow::TemplateListWindow(const QString& formName, const QString& editorName,
                                       std::initializer_list<std::pair<QString, int>> columns, QWidget* parent) :
    FormWindow(formName, parent),
    editorName_(editorName)
{
    int listWidth = 120;  // the list's frame and scroll bar
    for (const auto& column : columns)
        listWidth += column.second;
    // The list is 240 narrower than the window, so it gets 360 more than listWidth. The Close
    // button is placed from the right edge and Choose from the left: to keep them apart the window
    // must be at least 8700 wide, which means columns of at least 7980 in total.
    const int width = listWidth + 600;

    Label1 = NewLabel(this, "Label1", QStringLiteral("&Szukaj :"), TwipsRect(120, 165, 900, 255));
    txtKlucz = new QLineEdit(this);
    txtKlucz->setObjectName(QStringLiteral("txtKlucz"));
    txtKlucz->setGeometry(TwipsRect(1080, 120, 3600, 330));
    Label1->setBuddy(txtKlucz);
    // Every change of the text reloads the list. The list does not exist yet at this point, so the
    // text must not be set before the list is created below.
    connect(txtKlucz, &QLineEdit::textChanged, this, &TemplateListWindow::txtKlucz_Change);

    lvwSzablonyTransakcji = new QTreeWidget(this);
    lvwSzablonyTransakcji->setObjectName(QStringLiteral("lvwSzablonyTransakcji"));
    lvwSzablonyTransakcji->setGeometry(TwipsRect(120, ListTop, width - 240, ListHeight));
    lvwSzablonyTransakcji->setRootIsDecorated(false);
    lvwSzablonyTransakcji->setUniformRowHeights(true);
    lvwSzablonyTransakcji->setAllColumnsShowFocus(true);
    lvwSzablonyTransakcji->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList headers;
    for (const auto& column : columns)
        headers << column.first;
    lvwSzablonyTransakcji->setHeaderLabels(headers);
    int index = 0;
    for (const auto& column : columns)
        lvwSzablonyTransakcji->setColumnWidth(index++, Pixels(column.second));
    connect(lvwSzablonyTransakcji, &QTreeWidget::itemDoubleClicked, this,
            &TemplateListWindow::lvwSzablonyTransakcji_DblClick);
    connect(lvwSzablonyTransakcji, &QWidget::customContextMenuRequested, this,
            &TemplateListWindow::lvwSzablonyTransakcji_ContextMenu);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, lvwSzablonyTransakcji);
    // The shortcut works only while the list itself has the focus; with a wider context the Delete
    // key in the search box would ask to delete a template instead of a character.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &TemplateListWindow::cmdKasuj_Click);

    cmdNowySzablon = NewButton(this, "cmdNowySzablon", QStringLiteral("&Nowy szablon"));
    cmdNowySzablon->setGeometry(TwipsRect(120, ButtonsTop, 1700, 420));
    cmdEdytuj = NewButton(this, "cmdEdytuj", QStringLiteral("&Edytuj szablon"));
    cmdEdytuj->setGeometry(TwipsRect(1940, ButtonsTop, 1700, 420));
    cmdKasuj = NewButton(this, "cmdKasuj", QStringLiteral("&Kasuj szablon"));
    cmdKasuj->setGeometry(TwipsRect(3760, ButtonsTop, 1700, 420));
    cmdWybierz = NewButton(this, "cmdWybierz", QStringLiteral("&Wybierz"));
    cmdWybierz->setGeometry(TwipsRect(5580, ButtonsTop, 1200, 420));
    cmdAnuluj = NewButton(this, "cmdAnuluj", QStringLiteral("&Zamknij"));
    cmdAnuluj->setGeometry(TwipsRect(width - 1920, ButtonsTop, 1200, 420));
    cmdPomoc = NewButton(this, "cmdPomoc", QString());
    cmdPomoc->setIcon(EntryIcon(EntryIconKind::Help));
    cmdPomoc->setGeometry(TwipsRect(width - 600, ButtonsTop, 480, 420));
    setFixedSize(TwipsRect(0, 0, width, ButtonsTop + 570).size());
    connect(cmdNowySzablon, &QPushButton::clicked, this, &TemplateListWindow::cmdNowySzablon_Click);
    connect(cmdEdytuj, &QPushButton::clicked, this, &TemplateListWindow::cmdEdytuj_Click);
    connect(cmdKasuj, &QPushButton::clicked, this, &TemplateListWindow::cmdKasuj_Click);
    connect(cmdWybierz, &QPushButton::clicked, this, &TemplateListWindow::cmdWybierz_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &TemplateListWindow::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &TemplateListWindow::cmdPomoc_Click);
    ChainTabOrder(
        {txtKlucz, lvwSzablonyTransakcji, cmdNowySzablon, cmdEdytuj, cmdKasuj, cmdWybierz, cmdAnuluj, cmdPomoc});

    mnuNiewidSzablony = new QMenu(this);
    mnuNiewidSzablony->setObjectName(QStringLiteral("mnuNiewidSzablony"));
    // The items start without text; the derived class names them through SetMenuTexts.
    menuEdit = mnuNiewidSzablony->addAction(QString());
    menuDelete = mnuNiewidSzablony->addAction(QString());
    menuNew = mnuNiewidSzablony->addAction(QString());

    // The mode is read once here for the button, so it must be set before the window is
    // constructed. A double click reads it again when it happens.
    cmdWybierz->setVisible(HandOver.Browser.TemplateListMode != TemplateListModes::Manage);
}

void TemplateListWindow::SetMenuTexts(const QString& edit, const QString& remove, const QString& create)
{
    menuEdit->setText(edit);
    menuDelete->setText(remove);
    menuNew->setText(create);
}

void TemplateListWindow::Form_Activate()
{
    FormWindow::Form_Activate();
    Reload();
    txtKlucz->setFocus();
}

void TemplateListWindow::txtKlucz_Change() { Reload(); }

void TemplateListWindow::Reload()
{
    // Cleared before the database is asked for, so without a data file the list is empty and shows
    // no old rows.
    lvwSzablonyTransakcji->clear();
    if (Database* db = ConnectDatabase() ? SharedDatabase() : nullptr) {
        QList<QTreeWidgetItem*> items;
        for (const auto& [id, texts] : Rows(*db, txtKlucz->text())) {
            auto* item = new QTreeWidgetItem(texts);
            // The id is kept with the first column; TakeSelectedRow and cmdKasuj_Click read it
            // back from there.
            item->setData(0, Qt::UserRole, id);
            items << item;
        }
        lvwSzablonyTransakcji->addTopLevelItems(items);
    }
    // Runs after a failed connection too. The first row is selected only afterwards; on an empty
    // list that does nothing.
    AfterReload();
    SelectRow(0);
}

void TemplateListWindow::SelectRow(int index)
{
    // topLevelItem gives null for a position outside the list, in which case the selection stays
    // as it is.
    if (QTreeWidgetItem* item = lvwSzablonyTransakcji->topLevelItem(index))
        lvwSzablonyTransakcji->setCurrentItem(item);
}

bool TemplateListWindow::TakeSelectedRow()
{
    QTreeWidgetItem* item = lvwSzablonyTransakcji->currentItem();
    if (!item)
        return false;
    // ListIndex counts from 1, so the third row, index 2, is stored as 3. Without a selected row
    // the function returns earlier and CurrentTemplate keeps its old values.
    HandOver.Picked.CurrentTemplate.ListIndex = lvwSzablonyTransakcji->indexOfTopLevelItem(item) + 1;
    HandOver.Picked.CurrentTemplate.Id = item->data(0, Qt::UserRole).toLongLong();
    return true;
}

// The dialog writes; the list shows what it wrote.
void TemplateListWindow::ShowEditor()
{
    ShowModal(editorName_);
    Reload();
}

void TemplateListWindow::cmdEdytuj_Click()
{
    if (!TakeSelectedRow())
        return;
    ShowEditor();
    // The reload in ShowEditor has moved the selection to the first row; this goes back to the
    // position taken before the edit, not to the id. A ListIndex of 3 selects index 2.
    SelectRow(int(HandOver.Picked.CurrentTemplate.ListIndex - 1));
    if (FocusListAfterEdit())
        lvwSzablonyTransakcji->setFocus();
}

void TemplateListWindow::lvwSzablonyTransakcji_DblClick()
{
    if (!TakeSelectedRow())
        return;
    if (HandOver.Browser.TemplateListMode == TemplateListModes::Manage)
        ShowEditor();
    else if (HandOver.Browser.TemplateListMode == TemplateListModes::Pick)
        accept();  // the caller reads CurrentTemplate.Id
}

// The button is hidden in Manage mode, so through it this path ends in accept rather than in the
// editor.
void TemplateListWindow::cmdWybierz_Click() { lvwSzablonyTransakcji_DblClick(); }

void TemplateListWindow::cmdNowySzablon_Click()
{
    PrepareNew();
    // Set after PrepareNew and before the dialog, so the editor opens with 0 and not with the id
    // of the row selected or edited last.
    HandOver.Picked.CurrentTemplate.Id = 0;
    ShowEditor();
}

void TemplateListWindow::cmdKasuj_Click()
{
    QTreeWidgetItem* item = lvwSzablonyTransakcji->currentItem();
    if (!item)
        return;
    // The question names the template by the first column, so a derived class must put the name
    // there.
    const auto [text, title] = DeleteQuestion(item->text(0));
    // Only the answer 2 goes on to delete; any other leaves the row and the shared id untouched.
    if (MyMsgBox(text, 2, title, 1) != 2)
        return;
    HandOver.Picked.CurrentTemplate.Id = item->data(0, Qt::UserRole).toLongLong();
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // A missing database is reported in the same way as a failed delete.
    if (!db || !DeleteRow(*db, HandOver.Picked.CurrentTemplate.Id))
        SayNotDeleted();
    Reload();  // a row that could not be deleted shows again
}

// The chosen command runs once the menu has closed.
void TemplateListWindow::lvwSzablonyTransakcji_ContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = lvwSzablonyTransakcji->itemAt(pos);
    if (!item)
        return;
    // Edit and Delete work on the current row, so the row under the pointer has to become current
    // before the menu opens.
    lvwSzablonyTransakcji->setCurrentItem(item);
    QAction* chosen = ExecPopupMenu(mnuNiewidSzablony, lvwSzablonyTransakcji->viewport()->mapToGlobal(pos));
    if (chosen == menuEdit)
        cmdEdytuj_Click();
    else if (chosen == menuDelete)
        cmdKasuj_Click();
    else if (chosen == menuNew)
        cmdNowySzablon_Click();
}

void TemplateListWindow::cmdAnuluj_Click() { reject(); }

void TemplateListWindow::reject()
{
    // Edit and Delete leave an id here as well. Without the reset the caller would take that id
    // for a choice after the window was closed.
    HandOver.Picked.CurrentTemplate.Id = 0;
    FormWindow::reject();
}

void TemplateListWindow::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
