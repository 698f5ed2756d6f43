/*
 * Builds the controls an entry editor starts from and runs it as a modal dialog. The constructor
 * creates the controls without positions; PlaceBoxes and PlaceButtons then lay them out in twips,
 * with labels handed in by the caller. CloseOnShow leaves a flag that exec reads later, so an
 * editor whose row has gone returns Rejected without opening. ChooseTemplate talks to the template
 * list through the shared HandOver record, and protects the parts this editor still needs while
 * the list is open.
 */
#include "transactions/EntryEditorWindow.h"

#include "core/data/CoreQueries.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/SharedState.h"
#include "core/ui/AmountField.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/TransactionQueries.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

namespace {

// The most a user can type into a description box.
constexpr int DescriptionLength = 150;

}  // namespace

// The labels must exist already, as must the boxes the constructor makes. Each label becomes the
// buddy of its box, so a mnemonic in the label's text moves the focus there. The calculator button
// starts 15 twips above the amount box and ends 15 below it (360 to 720 against 375 to 705), which
// centres it on the box.
void EntryEditorWindow::PlaceBoxes(QLabel* dateLabel, QLabel* amountLabel, QLabel* descriptionLabel)
{
    dateLabel->setGeometry(TwipsRect(120, 120, 1800, 255));
    dtpData->setGeometry(TwipsRect(120, 375, 1800, 330));
    dateLabel->setBuddy(dtpData);
    amountLabel->setGeometry(TwipsRect(2040, 120, 1700, 255));
    txtKwota->setGeometry(TwipsRect(2040, 375, 1700, 330));
    amountLabel->setBuddy(txtKwota);
    cmdKalkulator->setGeometry(TwipsRect(3780, 360, 420, 360));
    descriptionLabel->setGeometry(TwipsRect(120, 810, 1800, 255));
    txtOpis->setGeometry(TwipsRect(120, 1065, 6960, 330));
    descriptionLabel->setBuddy(txtOpis);
}

void EntryEditorWindow::PlaceButtons(int top)
{
    cmdRealizuj->setGeometry(TwipsRect(120, top, 2640, 420));
    cmdOk->setGeometry(TwipsRect(3960, top, 1200, 420));
    cmdAnuluj->setGeometry(TwipsRect(5280, top, 1200, 420));
    cmdPomoc->setGeometry(TwipsRect(6600, top, 480, 420));
    // The window's height follows from top: 420 for the buttons and 150 below them. The width of
    // 7200 is the Help button's right edge, 6600 + 480, plus the 120 margin used at the left.
    setFixedSize(TwipsRect(0, 0, 7200, top + 570).size());
}

EntryEditorWindow::EntryEditorWindow(const QString& formName, QWidget* parent) : FormWindow(formName, parent)
{
    dtpData = NewDatePicker(this, QStringLiteral("dtpData"));

    txtKwota = new QLineEdit(this);
    txtKwota->setObjectName(QStringLiteral("txtKwota"));
    AttachAmountField(txtKwota);

    cmdKalkulator = NewButton(this, "cmdKalkulator", QString());
    cmdKalkulator->setIcon(EntryIcon(EntryIconKind::Calculator));
    cmdKalkulator->setToolTip(QStringLiteral("W celu wpisania kwoty możesz użyć kalkulatora"));
    connect(cmdKalkulator, &QPushButton::clicked, this, &EntryEditorWindow::cmdKalkulator_Click);

    txtOpis = new QLineEdit(this);
    txtOpis->setObjectName(QStringLiteral("txtOpis"));
    LimitTypedLength(txtOpis, DescriptionLength);

    // Realise and OK get no click handler here, unlike Cancel, Help and the calculator.
    cmdRealizuj = NewButton(this, "cmdRealizuj", QStringLiteral("&Realizuj transakcję"));
    cmdRealizuj->setToolTip(QStringLiteral("Zrealizuj transakcję, zmiana z transakcji zaplanowanej na dokonaną"));
    cmdOk = NewButton(this, "cmdOk", QStringLiteral("&OK"));
    cmdAnuluj = NewButton(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    connect(cmdAnuluj, &QPushButton::clicked, this, &EntryEditorWindow::cmdAnuluj_Click);
    cmdPomoc = NewButton(this, "cmdPomoc", QString());
    cmdPomoc->setIcon(EntryIcon(EntryIconKind::Help));
    connect(cmdPomoc, &QPushButton::clicked, this, &EntryEditorWindow::cmdPomoc_Click);
}

void EntryEditorWindow::Form_Activate()
{
    FormWindow::Form_Activate();
    FormatAmountField(txtKwota);
}

void EntryEditorWindow::cmdKalkulator_Click() { OpenPopUpCalculator(txtKwota); }

void EntryEditorWindow::cmdAnuluj_Click() { reject(); }

void EntryEditorWindow::cmdPomoc_Click() { SendHelpKey(this); }

int EntryEditorWindow::exec()
{
    if (closesOnShow_) {
        // The result is stored as well as returned, so result() agrees with what exec gives back
        // although the dialog's event loop never ran.
        setResult(Rejected);
        return Rejected;
    }
    return FormWindow::exec();
}

std::optional<double> EntryEditorWindow::EnteredAmount() const { return AcceptedAmount(txtKwota); }

qint64 EntryEditorWindow::ChooseTemplate(const QString& listName, EditRecordTypes type)
{
    // This must come before the assignments below: the pick mode is set in HandOver.Browser, which
    // is among the kept records. CurrentTemplate is not among them, so the chosen id outlasts the
    // list.
    KeepShared keep(HandOver.Editor, HandOver.Browser, Flags, HandOver.Picked.CurrentAccount,
                    HandOver.Picked.CurrentCategory, HandOver.Picked.CurrentCounterparty);
    // Cleared first, so that closing the list without a choice gives 0 and not the template picked
    // last time.
    HandOver.Picked.CurrentTemplate.Id = 0;
    HandOver.Picked.CurrentTemplate.Kind = KindOf(type);
    HandOver.Browser.TemplateListMode = TemplateListModes::Pick;
    ShowModal(listName);
    return HandOver.Picked.CurrentTemplate.Id;
}

void EntryEditorWindow::CloseOnShow(const QString& text, const QString& title)
{
    MyMsgBox(text, 1, title, 2);
    // Only a flag is set, because the dialog may not be running yet and there would be nothing to
    // close. Nothing here clears it again, so each later exec of this window is refused too.
    closesOnShow_ = true;
}

}  // namespace brivna
