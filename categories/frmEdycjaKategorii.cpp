/*
 * Builds the dialog that adds or edits one category and moves its data between CurrentCategory in
 * the hand-over state, the text boxes and the database. The constructor only lays out and wires
 * the controls. Form_Load has to run before OK is pressed, because it picks the mode, keeps the
 * key of an edited row and fills the boxes. cmdOk_Click checks the name, then updates or inserts
 * by that mode, and writes CurrentCategory before accepting, so the caller finds the stored
 * category there. After each failed or declined store the dialog stays open with the typed text.
 */
#include "categories/frmEdycjaKategorii.h"

#include "categories/CategoryCodes.h"
#include "categories/CategoryQueries.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/ToolbarIcons.h"
#include "core/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace brivna {

namespace {}  // namespace

frmEdycjaKategorii::frmEdycjaKategorii(QWidget* parent) : FormWindow(FormNames::frmEdycjaKategorii, parent)
{
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Sizes and positions are given in twips and turned into pixels; the window is fixed because
    // no control is laid out again on a resize.
    setFixedSize(Pixels(6240), Pixels(2220));

    Label1 = New<QLabel>(this, "Label1");
    Place(Label1, 120, 195, 1500, 255);
    txtNazwa = New<QLineEdit>(this, "txtNazwa");
    Place(txtNazwa, 1680, 165, 2100, 300);
    // As the label's buddy, the box takes the focus when the shortcut letter in the label's
    // caption is pressed, if the translated caption has one.
    Label1->setBuddy(txtNazwa);
    Label4 = New<QLabel>(this, "Label4");
    Place(Label4, 3900, 195, 2220, 255);
    Label2 = New<QLabel>(this, "Label2");
    Place(Label2, 120, 615, 1500, 255);
    txtOpis = New<QLineEdit>(this, "txtOpis");
    Place(txtOpis, 1680, 585, 4440, 300);
    Label2->setBuddy(txtOpis);
    Label3 = New<QLabel>(this, "Label3");
    Place(Label3, 120, 1035, 1590, 255);
    lblNadKategoria = New<QLabel>(this, "lblNadKategoria");
    Place(lblNadKategoria, 1740, 1035, 4380, 255);

    cmdPomoc = New<QToolButton>(this, "cmdPomoc");
    cmdPomoc->setIcon(ToolbarIcon(ToolbarPicture::Help));
    Place(cmdPomoc, 120, 1635, 450, 375);
    cmdOk = New<QPushButton>(this, "cmdOk");
    cmdOk->setText(QStringLiteral("&OK"));
    Place(cmdOk, 3600, 1635, 1200, 375);
    cmdAnuluj = New<QPushButton>(this, "cmdAnuluj");
    Place(cmdAnuluj, 4920, 1635, 1200, 375);
    // No default button: Enter presses nothing; Esc is Cancel.
    for (QPushButton* button : {cmdOk, cmdAnuluj})
        button->setAutoDefault(false);

    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaKategorii::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaKategorii::cmdAnuluj_Click);
    connect(cmdPomoc, &QToolButton::clicked, this, &frmEdycjaKategorii::cmdPomoc_Click);
}

void frmEdycjaKategorii::Form_Load()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmEdycjaKategorii1", T::Title},
        {cmdAnuluj, "frmEdycjaKategorii2"},
        {Label4, "frmEdycjaKategorii3"},
        {Label3, "frmEdycjaKategorii4"},
        {Label2, "frmEdycjaKategorii5"},
        {Label1, "frmEdycjaKategorii6"},
        {cmdPomoc, "frmEdycjaKategorii14", T::ToolTip},
    });
    // The mode is settled here once. cmdOk_Click relies on isNew_ and does not look at the Code in
    // CurrentCategory again.
    isNew_ = HandOver.Picked.CurrentCategory.Code.isEmpty();
    if (isNew_) {
        QString parent = HandOver.Picked.CurrentCategory.ParentCode;
        lblNadKategoria->setText(GetCategoryPath(parent, HandOver.Picked.CurrentCategory.Kind));
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKategorii12")));
    } else {
        // Code and kind are copied, so OK updates the row that was loaded even if the shared
        // CurrentCategory changes while the dialog is open.
        editedCode_ = HandOver.Picked.CurrentCategory.Code;
        editedKind_ = HandOver.Picked.CurrentCategory.Kind;
        setWindowTitle(GetText(QStringLiteral("frmEdycjaKategorii13")));
        // Without a connection or a matching row the boxes stay empty, yet the dialog remains in
        // edit mode; OK then still refuses until a name is typed.
        if (ConnectDatabase()) {
            if (const std::optional<CategoryText> row =
                    QueryCategoryText(*SharedDatabase(), editedKind_, editedCode_)) {
                txtNazwa->setText(row->name);
                txtOpis->setText(row->description);
                QString parent = row->parent;
                lblNadKategoria->setText(GetCategoryPath(parent, editedKind_));
            }
        }
    }
    // A stored text is shown whole; typing stops at the limit.
    LimitTypedLength(txtNazwa, NameLength);
    LimitTypedLength(txtOpis, DescriptionLength);
}

void frmEdycjaKategorii::cmdOk_Click()
{
    if (!ConnectDatabase())
        return;
    Database& db = *SharedDatabase();
    const QString name = txtNazwa->text();
    const QString description = txtOpis->text();
    // This check stands before the split into edit and add, so neither path stores an empty name.
    // An empty description is accepted.
    if (name.isEmpty()) {
        MyMsgBox(GetText(QStringLiteral("frmEdycjaKategorii7")), 1, GetText(QStringLiteral("frmEdycjaKategorii8")), 2);
        return;
    }
    // An edit ends inside this block and never reaches the same-name question below, which is
    // asked for new categories only.
    if (!isNew_) {
        if (!UpdateCategoryText(db, editedKind_, editedCode_, name, description)) {
            MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmEdycjaKategorii15"))), 1,
                     GetText(QStringLiteral("frmEdycjaKategorii16")), 2);
            return;
        }
        HandOver.Picked.CurrentCategory.Code = editedCode_;
        HandOver.Picked.CurrentCategory.Name = name;
        accept();
        return;
    }
    // A name used anywhere, in either kind and in any letter case, is stored only when the user says so.
    if (CountCategoriesNamed(db, name) > 0
        && MyMsgBox(GetText(QStringLiteral("frmEdycjaKategorii9")) + u' ' + name + QStringLiteral(". ")
                        + GetText(QStringLiteral("frmEdycjaKategorii10")),
                    2, GetText(QStringLiteral("frmEdycjaKategorii11")), 1)
               != 2)
        return;
    // Reached when the name is unused or the user has agreed to repeat it. ParentCode is a tree
    // key, while the table marks the top level with "-", so the key is translated before it is
    // stored.
    const QString code =
        InsertCategory(db, HandOver.Picked.CurrentCategory.Kind,
                       ParentColumnOfKey(HandOver.Picked.CurrentCategory.ParentCode), name, description);
    // An empty code is how InsertCategory reports failure; CurrentCategory is then left untouched,
    // so no category that was not stored is handed back.
    if (code.isEmpty()) {
        MyMsgBox(NotWrittenText(GetText(QStringLiteral("frmEdycjaKategorii15"))), 1,
                 GetText(QStringLiteral("frmEdycjaKategorii16")), 2);
        return;
    }
    HandOver.Picked.CurrentCategory.Code = code;
    HandOver.Picked.CurrentCategory.Name = name;
    accept();
}

// CurrentCategory keeps what the caller put there, since only a successful OK writes to it.
void frmEdycjaKategorii::cmdAnuluj_Click() { reject(); }

void frmEdycjaKategorii::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
