/*
 * Lets the user create or change a transfer template: a name, a description and two different
 * accounts. HandOver.Picked.CurrentTemplate.Id decides the mode, 0 meaning a new template and any
 * other value the one to load and update. The two accounts live in the dialog's own SourceAccount
 * and DestinationAccount, because the browser returns its picks through a single shared record.
 * Nothing reaches the database until OK has checked the input, and the dialog closes as accepted
 * only when the write succeeded.
 */
#include "transactions/frmEdycjaSzablonuWewnetrznego.h"

#include "core/data/Texts.h"
#include "core/state/Captions.h"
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

frmEdycjaSzablonuWewnetrznego::frmEdycjaSzablonuWewnetrznego(QWidget* parent) :
    FormWindow(FormNames::frmEdycjaSzablonuWewnetrznego, parent)
{
    // The controls must exist first, since Form_Load sets texts through their pointers.
    CreateControls();
    Form_Load();
}

// Clears the flag Form_Load raised, whichever way the dialog was closed.
frmEdycjaSzablonuWewnetrznego::~frmEdycjaSzablonuWewnetrznego() { Flags.EditorOpen = false; }

void frmEdycjaSzablonuWewnetrznego::CreateControls()
{
    setWindowTitle(QStringLiteral("Edycja szablonu transferu"));
    const TemplateDialogBoxes boxes = NewTemplateBoxes(this, QStringLiteral("Opis &transakcji"));
    Label1 = boxes.Label1;
    txtNazwa = boxes.txtNazwa;
    Label5 = boxes.Label5;
    txtOpis = boxes.txtOpis;
    const QString frameTitle = QStringLiteral("Konto - czyli skąd pochodzą środki na realizację transakcji ?");
    // Both frames are created with the same title; Form_Load then gives each its own caption. Each
    // frame is 780 twips high, so this one ends at 2310 and the next starts 90 lower, at 2400.
    fraKontoZ = NewChoiceFrame(this, "fraKontoZ", frameTitle, 1530, lblZKonta, "lblZKonta",
                               QStringLiteral("nie wybrane"), cmdZKonta, "cmdZKonta");
    fraKontoNa = NewChoiceFrame(this, "fraKontoNa", frameTitle, 2400, lblNaKonto, "lblNaKonto",
                                QStringLiteral("nie wybrane"), cmdNaKonto, "cmdNaKonto");
    const TemplateDialogButtons buttons = NewTemplateButtons(this, 3360);
    cmdOk = buttons.cmdOk;
    cmdAnuluj = buttons.cmdAnuluj;
    cmdPomoc = buttons.cmdPomoc;
    connect(cmdZKonta, &QPushButton::clicked, this, &frmEdycjaSzablonuWewnetrznego::cmdZKonta_Click);
    connect(cmdNaKonto, &QPushButton::clicked, this, &frmEdycjaSzablonuWewnetrznego::cmdNaKonto_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmEdycjaSzablonuWewnetrznego::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmEdycjaSzablonuWewnetrznego::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmEdycjaSzablonuWewnetrznego::cmdPomoc_Click);
    ChainTabOrder({txtNazwa, txtOpis, cmdZKonta, cmdNaKonto, cmdOk, cmdAnuluj, cmdPomoc});
}

void frmEdycjaSzablonuWewnetrznego::Form_Load()
{
    // Has to run before LoadTemplate, because it also writes to the two account labels and would
    // otherwise replace the loaded names. The title set here is overwritten below by the one for
    // adding or editing.
    ApplyCaptions({
        {this, "frmEdycjaSzablonuWewnetrznego1", Caption::Target::Title},
        {cmdAnuluj, "frmEdycjaSzablonuWewnetrznego2"},
        {cmdZKonta, "frmEdycjaSzablonuWewnetrznego3"},
        {cmdNaKonto, "frmEdycjaSzablonuWewnetrznego4"},
        {Label1, "frmEdycjaSzablonuWewnetrznego5"},
        {fraKontoZ, "frmEdycjaSzablonuWewnetrznego6"},
        {fraKontoNa, "frmEdycjaSzablonuWewnetrznego7"},
        {Label5, "frmEdycjaSzablonuWewnetrznego8"},
        {lblZKonta, "frmEdycjaSzablonuWewnetrznego9"},
        {lblNaKonto, "frmEdycjaSzablonuWewnetrznego10"},
    });
    Flags.EditorOpen = true;
    if (HandOver.Picked.CurrentTemplate.Id == 0) {
        setWindowTitle(GetText("frmEdycjaSzablonuWewnetrznego19"));
        return;
    }
    setWindowTitle(GetText("frmEdycjaSzablonuWewnetrznego20"));
    LoadTemplate();
}

// The stored template into the two sides and the boxes; the labels show the
// account names alone until a pick. CurrentAccount is not touched.
void frmEdycjaSzablonuWewnetrznego::LoadTemplate()
{
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    const std::optional<InternalTemplate> t =
        db ? QueryInternalTemplate(*db, HandOver.Picked.CurrentTemplate.Id) : std::nullopt;
    if (!t)
        return;
    // Filling both sides lets OK accept an existing template without a new pick.
    SourceAccount.Id = t->sourceAccountId;
    SourceAccount.Name = t->sourceName;
    SourceAccount.Kind = t->sourceKind;
    DestinationAccount.Id = t->destinationAccountId;
    DestinationAccount.Name = t->destinationName;
    DestinationAccount.Kind = t->destinationKind;
    txtNazwa->setText(t->name);
    lblZKonta->setText(t->sourceName);
    lblNaKonto->setText(t->destinationName);
    txtOpis->setText(t->description);
}

// Inside this class the name hides the free PickAccount of WindowParts, which would also read the
// balance and creation day. A template has no use for those figures.
void frmEdycjaSzablonuWewnetrznego::PickAccount(AccountRecord& side, QLabel* label)
{
    // After a Cancel the side therefore holds Id 0 and counts as not chosen, even if it had an
    // account before, and OK refuses until one is picked.
    HandOver.Picked.CurrentAccount.Id = 0;  // what the browser puts back on Cancel
    ShowPicker(FormNames::frmPrzegladKont, label);
    // Copied by value, so picking the other side, which reuses CurrentAccount, leaves this one
    // intact.
    side = HandOver.Picked.CurrentAccount;
    label->setText(GetAccountCaption(side.Id, side));
}

void frmEdycjaSzablonuWewnetrznego::cmdZKonta_Click() { PickAccount(SourceAccount, lblZKonta); }

void frmEdycjaSzablonuWewnetrznego::cmdNaKonto_Click() { PickAccount(DestinationAccount, lblNaKonto); }

void frmEdycjaSzablonuWewnetrznego::cmdOk_Click()
{
    const QString name = txtNazwa->text();
    const QString description = txtOpis->text();
    auto refuse = [](const char* message, const char* title) { MyMsgBox(GetText(message), 1, GetText(title), 2); };
    // Trimming serves the test alone: a name of blanks is refused, but " Rent " is saved with its
    // blanks. The checks stop at the first failure, so the user sees one message at a time and the
    // dialog stays open.
    if (name.trimmed().isEmpty())
        return refuse("frmEdycjaSzablonuWewnetrznego11", "frmEdycjaSzablonuWewnetrznego12");
    if (SourceAccount.Id == 0)
        return refuse("frmEdycjaSzablonuWewnetrznego13", "frmEdycjaSzablonuWewnetrznego14");
    if (DestinationAccount.Id == 0)
        return refuse("frmEdycjaSzablonuWewnetrznego15", "frmEdycjaSzablonuWewnetrznego16");
    // Comes after both zero checks; otherwise two unchosen sides, 0 and 0, would be reported as
    // the same account.
    if (SourceAccount.Id == DestinationAccount.Id)
        return refuse("frmEdycjaSzablonuWewnetrznego17", "frmEdycjaSzablonuWewnetrznego18");
    const InternalTemplateValues values{name, SourceAccount.Id, DestinationAccount.Id, description};
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // The null test comes first, so neither call runs without a connection. Update answers with a
    // bool and insert with an id, where 0 means failure, hence the comparison.
    const bool saved = db
                       && (HandOver.Picked.CurrentTemplate.Id != 0
                               ? UpdateInternalTemplate(*db, HandOver.Picked.CurrentTemplate.Id, values)
                               : InsertInternalTemplate(*db, values) != 0);
    if (!saved) {
        MyMsgBox(NotWrittenText(GetText("frmEdycjaSzablonuWewnetrznego21")), 1,
                 GetText("frmEdycjaSzablonuWewnetrznego22"), 2);
        // Stays open with the input intact, so OK can be tried again.
        return;
    }
    accept();
}

// Leaves the stored template untouched, though CurrentAccount keeps whatever the last pick put
// there.
void frmEdycjaSzablonuWewnetrznego::cmdAnuluj_Click() { reject(); }

void frmEdycjaSzablonuWewnetrznego::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
