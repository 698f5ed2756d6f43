/*
 * Builds the dialog for one income or expense template, fills it and writes it back. The
 * constructor creates the widgets and runs Form_Load, which sets the captions and, for a stored
 * template, lets LoadTemplate copy the row into the HandOver.Picked records and the boxes. The
 * picker buttons work on those same records, so cmdOk_Click takes the account, category and
 * counterparty from there and only the name and description from the widgets. OK inserts or
 * updates by CurrentTemplate.Id and closes the dialog once the write has succeeded.
 */
#include "transactions/frmEdycjaSzablonuZewnetrznego.h"

#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "transactions/TemplateDialogParts.h"
#include "transactions/TemplateQueries.h"
#include "transactions/WindowParts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

// Form_Load hands the widget pointers to ApplyCaptions and fills the boxes, so CreateControls has
// to run first.
frmEdycjaSzablonuZewnetrznego::frmEdycjaSzablonuZewnetrznego(QWidget* parent) :
    FormWindow(FormNames::frmEdycjaSzablonuZewnetrznego, parent)
{
    CreateControls();
    Form_Load();
}

// Lowers the flag Form_Load raised, whichever button closed the dialog.
frmEdycjaSzablonuZewnetrznego::~frmEdycjaSzablonuZewnetrznego() { Flags.EditorOpen = false; }

void frmEdycjaSzablonuZewnetrznego::CreateControls()
{
    setWindowTitle(QStringLiteral("Edycja szablonu transakcji"));
    const TemplateDialogBoxes boxes = NewTemplateBoxes(this, QStringLiteral("O&pis transakcji"));
    Label1 = boxes.Label1;
    txtNazwa = boxes.txtNazwa;
    Label5 = boxes.Label5;
    txtOpis = boxes.txtOpis;
    // NewChoiceFrame returns the frame and also fills the label and button pointers passed to it;
    // the connect calls below depend on that.
    fraKonto = NewChoiceFrame(this, "fraKonto",
                              QStringLiteral("Konto - czyli skąd pochodzą środki na realizację transakcji ?"), 1530,
                              lblKonto, "lblKonto", QStringLiteral("nie wybrane"), cmdKonto, "cmdKonto");
    fraKategoria =
        NewChoiceFrame(this, "fraKategoria", QStringLiteral("Kategoria - czyli na co zostały przeznaczone środki ? "),
                       2400, lblKategoria, "lblKategoria", QStringLiteral("nie wybrana"), cmdKategoria, "cmdKategoria");
    fraKontrahent = NewChoiceFrame(
        this, "fraKontrahent", QStringLiteral("Ko&ntrahent - czyli z kim została zawarta transakcja "), 3270,
        lblKontrahent, "lblKontrahent", QStringLiteral("nie wybrany"), cmdKontrahent, "cmdKontrahent");
    const TemplateDialogButtons buttons = NewTemplateButtons(this, 4230);
    cmdOk = buttons.cmdOk;
    cmdAnuluj = buttons.cmdAnuluj;
    cmdPomoc = buttons.cmdPomoc;
    connect(cmdKonto, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdKonto_Click);
    connect(cmdKategoria, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdKategoria_Click);
    connect(cmdKontrahent, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdKontrahent_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmEdycjaSzablonuZewnetrznego::cmdPomoc_Click);
    ChainTabOrder({txtNazwa, txtOpis, cmdKonto, cmdKategoria, cmdKontrahent, cmdOk, cmdAnuluj, cmdPomoc});
}

void frmEdycjaSzablonuZewnetrznego::Form_Load()
{
    // Kind 1 is income and every other value is shown as an expense. It picks two frame titles:
    // income takes texts 23 and 24, expense 22 and 25.
    const bool income = HandOver.Picked.CurrentTemplate.Kind == 1;
    ApplyCaptions({
        {this, "frmEdycjaSzablonuZewnetrznego1", Caption::Target::Title},
        {cmdAnuluj, "frmEdycjaSzablonuZewnetrznego2"},
        {cmdKontrahent, "frmEdycjaSzablonuZewnetrznego3"},
        {cmdKategoria, "frmEdycjaSzablonuZewnetrznego4"},
        {cmdKonto, "frmEdycjaSzablonuZewnetrznego5"},
        {lblKontrahent, "frmEdycjaSzablonuZewnetrznego6"},
        {lblKategoria, "frmEdycjaSzablonuZewnetrznego7"},
        {lblKonto, "frmEdycjaSzablonuZewnetrznego8"},
        {Label5, "frmEdycjaSzablonuZewnetrznego9"},
        {Label1, "frmEdycjaSzablonuZewnetrznego13"},
        {fraKonto, income ? "frmEdycjaSzablonuZewnetrznego23" : "frmEdycjaSzablonuZewnetrznego22"},
        {fraKategoria, income ? "frmEdycjaSzablonuZewnetrznego24" : "frmEdycjaSzablonuZewnetrznego25"},
        {fraKontrahent, "frmEdycjaSzablonuZewnetrznego26"},
    });
    Flags.EditorOpen = true;
    // Id 0 means a new template with no row to read, so only the title is set. Either title
    // replaces the general one ApplyCaptions gave the window.
    if (HandOver.Picked.CurrentTemplate.Id == 0) {
        setWindowTitle(GetText("frmEdycjaSzablonuZewnetrznego20"));
        return;
    }
    setWindowTitle(GetText("frmEdycjaSzablonuZewnetrznego21"));
    LoadTemplate();
}

// The stored template into the shared records and the boxes; the labels show
// the names alone until a pick.
void frmEdycjaSzablonuZewnetrznego::LoadTemplate()
{
    // SharedDatabase is asked only after ConnectDatabase succeeded. Without a database or a
    // matching row the function returns before it touches the records or the boxes.
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    const std::optional<ExternalTemplate> t =
        db ? QueryExternalTemplate(*db, HandOver.Picked.CurrentTemplate.Id) : std::nullopt;
    if (!t)
        return;
    HandOver.Picked.CurrentAccount.Id = t->accountId;
    HandOver.Picked.CurrentCounterparty.Id = t->counterpartyId;
    HandOver.Picked.CurrentCategory.Code = t->categoryCode;
    HandOver.Picked.CurrentAccount.Name = t->accountName;
    HandOver.Picked.CurrentCategory.Name = t->categoryName;
    HandOver.Picked.CurrentCounterparty.ShortName = t->counterpartyShortName;
    txtNazwa->setText(t->name);
    lblKonto->setText(t->accountName);
    lblKategoria->setText(t->categoryName);
    lblKontrahent->setText(t->counterpartyShortName);
    txtOpis->setText(t->description);
}

void frmEdycjaSzablonuZewnetrznego::cmdKonto_Click() { PickAccount(lblKonto); }

void frmEdycjaSzablonuZewnetrznego::cmdKategoria_Click() { PickCategory(lblKonto, lblKategoria); }

void frmEdycjaSzablonuZewnetrznego::cmdKontrahent_Click() { PickCounterparty(lblKonto, lblKontrahent); }

// Checks name, account and category in that order and stops at the first one missing, with the
// dialog still open. The counterparty is optional, so its Id is passed on unchecked, 0 included.
void frmEdycjaSzablonuZewnetrznego::cmdOk_Click()
{
    const QString name = txtNazwa->text();
    const QString description = txtOpis->text();
    auto refuse = [](const char* message, const char* title) { MyMsgBox(GetText(message), 1, GetText(title), 2); };
    // Trimming serves this test alone: a name of nothing but blanks is refused, while "  Rent"
    // passes and is handed on with its leading blanks.
    if (name.trimmed().isEmpty())
        return refuse("frmEdycjaSzablonuZewnetrznego14", "frmEdycjaSzablonuZewnetrznego15");
    if (HandOver.Picked.CurrentAccount.Id == 0)
        return refuse("frmEdycjaSzablonuZewnetrznego16", "frmEdycjaSzablonuZewnetrznego17");
    if (HandOver.Picked.CurrentCategory.Code.isEmpty())
        return refuse("frmEdycjaSzablonuZewnetrznego18", "frmEdycjaSzablonuZewnetrznego19");
    const ExternalTemplateValues values{HandOver.Picked.CurrentTemplate.Kind,   name,
                                        HandOver.Picked.CurrentAccount.Id,      HandOver.Picked.CurrentCategory.Code,
                                        HandOver.Picked.CurrentCounterparty.Id, description};
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // The two writes report differently: the update gives a bool, the insert a number where 0
    // means that no row was added. Without a database neither is called and saved is false.
    const bool saved = db
                       && (HandOver.Picked.CurrentTemplate.Id != 0
                               ? UpdateExternalTemplate(*db, HandOver.Picked.CurrentTemplate.Id, values)
                               : InsertExternalTemplate(*db, values) != 0);
    // The dialog stays open after a failed write, so the texts and picks are kept and OK can be
    // pressed again.
    if (!saved) {
        MyMsgBox(NotWrittenText(GetText("frmEdycjaSzablonuZewnetrznego27")), 1,
                 GetText("frmEdycjaSzablonuZewnetrznego28"), 2);
        return;
    }
    accept();
}

void frmEdycjaSzablonuZewnetrznego::cmdAnuluj_Click() { reject(); }

void frmEdycjaSzablonuZewnetrznego::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
