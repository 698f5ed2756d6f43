#pragma once
// The category dialog: adds a category to the tree of the kind
// CurrentCategory.Kind, or changes the name and description of one.
// CurrentCategory.Code empty: a new category under the node keyed
// CurrentCategory.ParentCode ("Root": the top level), whose code is the next
// free code among its siblings; otherwise the category of that code is edited.
//
// OK stores the row and accepts the dialog, handing the stored category back
// in CurrentCategory (Code and Name) for the browser's tree; when the row
// cannot be stored the user is told and the dialog stays open.

#include "core/ui/FormWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace brivna {

class frmEdycjaKategorii : public FormWindow {
    Q_OBJECT
public:
    explicit frmEdycjaKategorii(QWidget* parent = nullptr);

    // The longest name and description the boxes take as typed.
    static constexpr int NameLength = 16;
    static constexpr int DescriptionLength = 150;

    QLabel* Label1 = nullptr;  // name
    QLineEdit* txtNazwa = nullptr;
    QLabel* Label4 = nullptr;  // the hint on the name's length
    QLabel* Label2 = nullptr;  // description
    QLineEdit* txtOpis = nullptr;
    QLabel* Label3 = nullptr;  // the parent's path
    QLabel* lblNadKategoria = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnuluj = nullptr;
    QToolButton* cmdPomoc = nullptr;

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();
    void cmdPomoc_Click();

    bool IsNewCategory() const { return isNew_; }

private:
    bool isNew_ = true;
    QString editedCode_;
    int editedKind_ = 0;
};

}  // namespace brivna
