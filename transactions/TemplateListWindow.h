#pragma once
// What the two template lists share: the search box, the list in name order,
// New, Edit, Delete, Choose, Close and Help, the context menu, and the two
// modes chosen by TemplateListMode before the window is shown (Manage,
// Pick). In pick mode Choose or a double click ends the pick and leaves
// the template's id in CurrentTemplate.Id; Close, Esc and the close box
// leave 0 there: nothing chosen.

#include "core/ui/FormWindow.h"

#include <QPoint>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace brivna {

class Database;

class TemplateListWindow : public FormWindow {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QLineEdit* txtKlucz = nullptr;
    QTreeWidget* lvwSzablonyTransakcji = nullptr;
    QPushButton* cmdNowySzablon = nullptr;
    QPushButton* cmdEdytuj = nullptr;
    QPushButton* cmdKasuj = nullptr;
    QPushButton* cmdWybierz = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QPushButton* cmdPomoc = nullptr;
    QMenu* mnuNiewidSzablony = nullptr;  // Edit, Delete, New over a row

    // Paints the window, reloads the list and puts the focus in the search box.
    void Form_Activate() override;
    void txtKlucz_Change();
    void cmdEdytuj_Click();
    void lvwSzablonyTransakcji_DblClick();
    void cmdWybierz_Click();
    void cmdNowySzablon_Click();
    void cmdKasuj_Click();
    // A right click at the position (list viewport coordinates): over a row,
    // selects it and offers the context menu; over empty space, nothing.
    void lvwSzablonyTransakcji_ContextMenu(const QPoint& pos);
    void cmdAnuluj_Click();
    void cmdPomoc_Click();
    // Esc and the close box choose nothing.
    void reject() override;

    // Refills the list from the data file, keeping the search.
    void Reload();

protected:
    // Columns as (design header, width in twips).
    TemplateListWindow(const QString& formName, const QString& editorName,
                       std::initializer_list<std::pair<QString, int>> columns, QWidget* parent);
    // Design texts of the context menu's items, in order: Edit, Delete, New.
    void SetMenuTexts(const QString& edit, const QString& remove, const QString& create);
    // The rows of the current search, each as (id, column texts).
    virtual std::vector<std::pair<qint64, QStringList>> Rows(Database& db, const QString& search) = 0;
    virtual bool DeleteRow(Database& db, qint64 id) = 0;
    // The delete question's text and title for the named template.
    virtual std::pair<QString, QString> DeleteQuestion(const QString& name) = 0;
    // Called by New before the dialog opens; CurrentTemplate.Id is 0 already.
    virtual void PrepareNew() {}
    // Called after each reload (the income/expense list re-captions itself).
    virtual void AfterReload() {}
    // Whether the list gets the focus back after Edit.
    virtual bool FocusListAfterEdit() const { return true; }
    QAction* menuEdit = nullptr;
    QAction* menuDelete = nullptr;
    QAction* menuNew = nullptr;

private:
    // The selected row into CurrentTemplate (Id, ListIndex); false when the
    // list has no selected row.
    bool TakeSelectedRow();
    void ShowEditor();
    void SelectRow(int index);
    QString editorName_;
};

}  // namespace brivna
