/*
 * Enters one receipt as several expense lines that share a date, an account and a counterparty,
 * and writes them to the database together. The constructor creates the controls and then resets
 * them together with the shared HandOver.Picked records, through which the account, category and
 * counterparty choices travel. Each change of an amount shows or hides that line's description and
 * recomputes the sum. OK first has every amount accepted, then runs the refusals and questions,
 * and only then gathers the lines with an amount and inserts them. A refusal or a failed write
 * leaves the window open with its entries.
 */
#include "transactions/frmParagon.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/Captions.h"
#include "core/ui/AmountField.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FormNames.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MainWindowLink.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "transactions/EntryIcons.h"
#include "transactions/Overdraft.h"
#include "transactions/ReceiptQueries.h"
#include "transactions/WindowParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brivna {

namespace {

// Shared by the common description and the lines' own boxes, because the common text is copied
// into a line and has to fit there whole.
constexpr int DescriptionLength = 150;
// A receipt writes done expenses.
constexpr int ExpenseKind = 2;

// The text of key "frmParagon<number>".
QString ReceiptText(int number) { return GetText(QStringLiteral("frmParagon%1").arg(number)); }

// The Latin-1 copy of the name is a temporary that lives until the NewButton call ends. That is
// why it is made inside the call and no pointer to it is kept.
QPushButton* NewPictureButton(QWidget* parent, const QString& name, EntryIconKind icon, const QRect& place)
{
    QPushButton* button = NewButton(parent, name.toLatin1().constData(), QString());
    button->setIcon(EntryIcon(icon));
    button->setGeometry(place);
    return button;
}

// A category path in a line's label: a path longer than the label gives way
// in the middle, so both the category and its main category stay readable;
// the tool tip holds it whole.
void ShowCategoryPath(QLabel* label, const QString& path)
{
    // The path is shortened to the width and font the label has at this moment; a later change of
    // either does not shorten it again.
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, label->contentsRect().width()));
    label->setToolTip(path);
}

}  // namespace

// The controls must exist before Form_Load, which writes captions, amounts and the date into them.
frmParagon::frmParagon(QWidget* parent) : FormWindow(FormNames::frmParagon, parent)
{
    CreateControls();
    Form_Load();
}

// Takes back the flag that Form_Load sets, whichever way the window was closed.
frmParagon::~frmParagon() { Flags.EditorOpen = false; }

void frmParagon::CreateControls()
{
    setWindowTitle(QStringLiteral("Wpisywanie paragonu"));
    setWindowIcon(EntryIcon(EntryIconKind::Expense));
    Label5 = NewLabel(this, "Label5", QStringLiteral("&Data"), TwipsRect(120, 120, 1800, 255));
    dtpData = NewDatePicker(this, QStringLiteral("dtpData"));
    dtpData->setGeometry(TwipsRect(120, 375, 1800, 330));
    Label5->setBuddy(dtpData);
    lblManual = NewLabel(this, "lblManual", QString(), TwipsRect(2160, 120, 8430, 600));
    lblManual->setWordWrap(true);
    lblManual->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(120, 780, 10470, 570));
    lblSumaOpis = NewLabel(Frame1, "lblSumaOpis", QStringLiteral("Suma zapisów"), TwipsRect(120, 180, 1300, 255));
    lblSuma = NewLabel(Frame1, "lblSuma", QStringLiteral("0,00"), TwipsRect(1440, 180, 1740, 255));
    lblSuma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblSuma->font();
    bold.setBold(true);
    lblSuma->setFont(bold);
    chkOpis = new QCheckBox(Frame1);
    chkOpis->setObjectName(QStringLiteral("chkOpis"));
    chkOpis->setGeometry(TwipsRect(3240, 180, 255, 255));
    chkOpis->setChecked(true);
    lblKopiuj = NewLabel(Frame1, "lblKopiuj", QStringLiteral("Kopiuj wspólny opis :"), TwipsRect(3540, 180, 2900, 255));
    txtOpisWspolny = new QLineEdit(Frame1);
    txtOpisWspolny->setObjectName(QStringLiteral("txtOpisWspolny"));
    txtOpisWspolny->setGeometry(TwipsRect(6480, 135, 3870, 330));
    LimitTypedLength(txtOpisWspolny, DescriptionLength);
    lblKopiuj->setBuddy(txtOpisWspolny);

    fraParagon = new QGroupBox(QStringLiteral("Kategorie - czyli na co zostały przeznaczone środki ? "), this);
    fraParagon->setObjectName(QStringLiteral("fraParagon"));
    fraParagon->setGeometry(TwipsRect(120, 1440, 10470, 4680));
    for (int i = 0; i < LineCount; ++i)
        CreateLine(i);

    // The account's and the counterparty's frames side by side below the
    // lines; the account's is the wider: its title is the longer.
    const auto besideEachOther = [](int left, int width) {
        // Inner positions follow from the frame's width. For the account's 5430 the label ends at
        // 150 + 4055 = 4205 and the button starts at 4215. The two frames leave a gap of 120,
        // since 120 + 5430 + 120 = 5670, and the second ends at 10590 like the frames above.
        return ChoiceFramePlace{TwipsRect(left, 6240, width, 780), TwipsRect(150, 360, width - 1375, 285),
                                TwipsRect(width - 1215, 300, 1080, 375)};
    };
    fraKonto = NewChoiceFrame(this, "fraKonto",
                              QStringLiteral("Konto - czyli skąd pochodzą środki na realizację transakcji ?"),
                              besideEachOther(120, 5430), lblKonto, "lblKonto", QStringLiteral("nie wybrane"),
                              cmdWybierzKonto, "cmdWybierzKonto");
    fraKontrahent =
        NewChoiceFrame(this, "fraKontrahent", QStringLiteral("Ko&ntrahent - czyli z kim została zawarta transakcja "),
                       besideEachOther(5670, 4920), lblKontrahent, "lblKontrahent", QStringLiteral("nie wybrany"),
                       cmdWybierzKontrahenta, "cmdWybierzKontrahenta");
    connect(cmdWybierzKonto, &QPushButton::clicked, this, &frmParagon::cmdWybierzKonto_Click);
    connect(cmdWybierzKontrahenta, &QPushButton::clicked, this, &frmParagon::cmdWybierzKontrahenta_Click);

    const int buttonsTop = 7200;
    cmdOk = NewButton(this, "cmdOk", QStringLiteral("&OK"));
    cmdOk->setGeometry(TwipsRect(7470, buttonsTop, 1200, 420));
    cmdOk->setDefault(true);  // Enter saves; Esc cancels
    cmdAnuluj = NewButton(this, "cmdAnuluj", QStringLiteral("&Anuluj"));
    cmdAnuluj->setGeometry(TwipsRect(8790, buttonsTop, 1200, 420));
    cmdPomoc =
        NewPictureButton(this, QStringLiteral("cmdPomoc"), EntryIconKind::Help, TwipsRect(10110, buttonsTop, 480, 420));
    connect(cmdOk, &QPushButton::clicked, this, &frmParagon::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmParagon::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmParagon::cmdPomoc_Click);
    setFixedSize(TwipsRect(0, 0, 10710, buttonsTop + 570).size());

    // The chain runs through the common description, then line by line through amount, calculator,
    // category, description and delete button, and on to the account. Each setTabOrder call links
    // to the control placed just before, so the calls must stay in this order. The list names its
    // type because it mixes line edits and push buttons.
    QWidget* previous = txtOpisWspolny;
    setTabOrder(dtpData, chkOpis);
    setTabOrder(chkOpis, txtOpisWspolny);
    for (int i = 0; i < LineCount; ++i) {
        for (QWidget* control : std::initializer_list<QWidget*>{txtKwota[i], cmdKalkulator[i], cmdWybierzKategorie[i],
                                                                txtOpis[i], cmdKasuj[i]}) {
            setTabOrder(previous, control);
            previous = control;
        }
    }
    ChainTabOrder({previous, cmdWybierzKonto, cmdWybierzKontrahenta, cmdOk, cmdAnuluj, cmdPomoc});
}

void frmParagon::CreateLine(int i)
{
    // Rows are 433 twips apart, so the tenth (i = 9) starts at 315 + 3897 = 4212 and its 330 high
    // boxes end at 4542, inside the frame's 4680. The offsets of -15 and +40 centre the taller
    // buttons and the lower label on the row.
    const int top = 315 + 433 * i;
    txtKwota[i] = new QLineEdit(fraParagon);
    txtKwota[i]->setObjectName(QStringLiteral("txtKwota_%1").arg(i));
    txtKwota[i]->setGeometry(TwipsRect(120, top, 1300, 330));
    AttachAmountField(txtKwota[i]);
    // The handler adds up the boxes of all lines and writes to lblSuma. No amount may therefore be
    // set until the loop in CreateControls has created every line.
    connect(txtKwota[i], &QLineEdit::textChanged, this, [this, i] { txtKwota_Change(i); });
    cmdKalkulator[i] = NewPictureButton(fraParagon, QStringLiteral("cmdKalkulator_%1").arg(i),
                                        EntryIconKind::Calculator, TwipsRect(1440, top - 15, 360, 360));
    connect(cmdKalkulator[i], &QPushButton::clicked, this, [this, i] { cmdKalkulator_Click(i); });
    SetTag(cmdKalkulator[i], QStringLiteral("e"));  // the profile leaves the line's buttons as designed
    lblKategoria[i] =
        NewLabel(fraParagon, "", QStringLiteral("kategoria nie wybrana "), TwipsRect(1880, top + 40, 3000, 255));
    lblKategoria[i]->setObjectName(QStringLiteral("lblKategoria_%1").arg(i));
    cmdWybierzKategorie[i] = NewButton(fraParagon, "", QStringLiteral("Zmień"));
    cmdWybierzKategorie[i]->setObjectName(QStringLiteral("cmdWybierzKategorie_%1").arg(i));
    cmdWybierzKategorie[i]->setGeometry(TwipsRect(4920, top, 840, 345));
    connect(cmdWybierzKategorie[i], &QPushButton::clicked, this, [this, i] { cmdWybierzKategorie_Click(i); });
    txtOpis[i] = new QLineEdit(fraParagon);
    txtOpis[i]->setObjectName(QStringLiteral("txtOpis_%1").arg(i));
    txtOpis[i]->setGeometry(TwipsRect(5850, top, 4020, 330));
    LimitTypedLength(txtOpis[i], DescriptionLength);
    // Hidden until the line has an amount; txtKwota_Change shows it.
    txtOpis[i]->hide();
    cmdKasuj[i] = NewPictureButton(fraParagon, QStringLiteral("cmdKasuj_%1").arg(i), EntryIconKind::Delete,
                                   TwipsRect(9960, top - 15, 360, 360));
    connect(cmdKasuj[i], &QPushButton::clicked, this, [this, i] { cmdKasuj_Click(i); });
    SetTag(cmdKasuj[i], QStringLiteral("e"));
}

// Replaces the design captions with those of the texts table. It also resets the category, account
// and counterparty labels to their initial texts, so it belongs before any choice is made.
void frmParagon::ApplyWindowCaptions()
{
    setWindowTitle(ReceiptText(1));
    fraParagon->setTitle(ReceiptText(3) + u' ');
    for (int i = 0; i < LineCount; ++i) {
        const int fromBottom = LineCount - 1 - i;  // the keys run from line 10 up to line 1
        cmdKasuj[i]->setToolTip(ReceiptText(4 + fromBottom));
        // The keys of the pick buttons come in pairs, caption then tool tip, in two separate runs.
        // With ten lines, i = 9 gives 14 and i = 3 gives 26, while i = 2, 1, 0 give 37, 39, 41.
        // The calculators' keys lie between the runs, 28 for i = 9 to 36 for i = 1, and the first
        // line has 43.
        const int pickKey = i >= 3 ? 14 + 2 * fromBottom : 37 + 2 * (2 - i);
        cmdWybierzKategorie[i]->setText(ReceiptText(pickKey));
        cmdWybierzKategorie[i]->setToolTip(ReceiptText(pickKey + 1));
        cmdKalkulator[i]->setToolTip(ReceiptText(i >= 1 ? 28 + fromBottom : 43));
        lblKategoria[i]->setText(ReceiptText(44 + fromBottom) + u' ');
    }
    cmdAnuluj->setText(ReceiptText(54));
    cmdAnuluj->setToolTip(ReceiptText(55));
    cmdOk->setToolTip(ReceiptText(56));
    fraKonto->setTitle(ReceiptText(57));
    cmdWybierzKonto->setText(ReceiptText(58));
    cmdWybierzKonto->setToolTip(ReceiptText(59) + u' ');
    lblKonto->setText(ReceiptText(60));
    fraKontrahent->setTitle(ReceiptText(61) + u' ');
    cmdWybierzKontrahenta->setText(ReceiptText(62));
    cmdWybierzKontrahenta->setToolTip(ReceiptText(63));
    lblKontrahent->setText(ReceiptText(64));
    dtpData->setToolTip(ReceiptText(65));
    Label5->setText(ReceiptText(66));
    lblManual->setText(ReceiptText(85));
    lblKopiuj->setText(ReceiptText(86));
    lblSumaOpis->setText(ReceiptText(87));
}

void frmParagon::Form_Load()
{
    ApplyWindowCaptions();
    Flags.EditorOpen = true;
    // The picked records are shared with other windows, so choices left there must not slip into
    // this receipt. Id 0 stands for no account, which ConfirmReceipt refuses. The counterparty
    // stays when the opener has marked it as fixed.
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentCategory.Code.clear();
    if (!HandOver.Editor.CounterpartyFixed)
        HandOver.Picked.CurrentCounterparty.Id = 0;
    for (int i = 0; i < LineCount; ++i) {
        txtKwota[i]->setText(QStringLiteral("0"));
        // Called directly because setText emits textChanged only when the text really changes; a
        // box that already held this text would otherwise be skipped.
        txtKwota_Change(i);
        LineCategories[i].Code.clear();
    }
    dtpData->setDate(HandOver.Period.WorkingDate);
}

// Runs the handler for every line again, so that visible descriptions which are still empty take
// the current common text and the sum is fresh.
void frmParagon::Form_Activate()
{
    FormWindow::Form_Activate();
    for (int i = 0; i < LineCount; ++i)
        txtKwota_Change(i);
}

// What a line adds to the total and writes: its amount when the box holds
// one the program takes; a text that is no such amount counts nothing here
// and is refused at OK.
double frmParagon::LineAmount(int index) const { return ReadEnteredAmount(txtKwota[index]->text()).value_or(0); }

// A line's own description; one without it takes the common description
// when copying is ticked, so that a common text typed after the amounts is
// not lost.
QString frmParagon::LineDescription(int index) const
{
    const QString own = txtOpis[index]->text();
    return own.isEmpty() && chkOpis->isChecked() ? txtOpisWspolny->text() : own;
}

// A line with an amount shows its description box, which takes the common
// description when it is empty and copying is ticked; the total follows.
void frmParagon::txtKwota_Change(int index)
{
    FormatAmountField(txtKwota[index]);
    if (LineAmount(index) > 0) {
        txtOpis[index]->show();
        // An own text is put back unchanged, so the common one is copied only once. If a line took
        // "A" and the common text then becomes "B", the line keeps "A".
        txtOpis[index]->setText(LineDescription(index));
    } else {
        // Only hidden, not cleared: the text comes back when the line gets an amount again.
        txtOpis[index]->hide();
    }
    double total = 0;
    for (int i = 0; i < LineCount; ++i)
        total += LineAmount(i);
    // Sums of doubles carry binary remainders, such as 0.1 + 0.2 giving 0.30000000000000004, and
    // rounding removes them before display.
    lblSuma->setText(FormatAmount(RoundToCent(total)));
}

void frmParagon::cmdKalkulator_Click(int index) { OpenPopUpCalculator(txtKwota[index]); }

// The picker opens on the line's category, or on the last one picked; a
// Cancel gives the line the category the picker opened on.
void frmParagon::cmdWybierzKategorie_Click(int index)
{
    CategoryRecord& line = LineCategories[index];
    // The shared record carries the choice both ways. A line without a category leaves it
    // untouched, so several lines of one category can be filled in quickly.
    if (!line.Code.isEmpty()) {
        HandOver.Picked.CurrentCategory.Code = line.Code;
        HandOver.Picked.CurrentCategory.Kind = line.Kind;
    }
    ShowPicker(FormNames::frmPrzegladKategorii, lblKonto);
    // Each line keeps its own copy, as the next pick for another line overwrites the shared
    // record. Code and kind are kept together because the picker and the path lookup take both.
    line.Code = HandOver.Picked.CurrentCategory.Code;
    line.Kind = HandOver.Picked.CurrentCategory.Kind;
    ShowCategoryPath(lblKategoria[index],
                     GetCategoryPath(HandOver.Picked.CurrentCategory.Code, HandOver.Picked.CurrentCategory.Kind));
}

void frmParagon::cmdWybierzKonto_Click() { PickAccount(lblKonto); }

void frmParagon::cmdWybierzKontrahenta_Click() { PickCounterparty(lblKonto, lblKontrahent); }

// Empties the line in place; the lines below do not move up. The amount handler only hides the
// description, so the text, the category and the tool tip with the old path have to be cleared
// here, or they would return with the next amount.
void frmParagon::cmdKasuj_Click(int index)
{
    txtKwota[index]->setText(QStringLiteral("0"));
    txtKwota_Change(index);
    LineCategories[index].Code.clear();
    lblKategoria[index]->setText(ReceiptText(67));
    lblKategoria[index]->setToolTip(QString());
    txtOpis[index]->clear();
    txtOpis[index]->hide();
}

void frmParagon::cmdAnuluj_Click() { reject(); }

void frmParagon::cmdPomoc_Click() { SendHelpKey(this); }

// ---- OK -------------------------------------------------------------------------------

void frmParagon::cmdOk_Click()
{
    const QDate date = dtpData->date();
    // Must come before any use of LineAmount, which counts an unreadable text as 0: such a line
    // would otherwise drop out of the receipt without a word. The first box not accepted stops OK.
    for (QLineEdit* box : txtKwota) {
        if (!AcceptedAmount(box))
            return;
    }
    double total = 0;
    for (int i = 0; i < LineCount; ++i)
        total += LineAmount(i);
    // Rounded the same way as the displayed sum, so the checks and the overdraft question work
    // with the figure the user sees.
    total = RoundToCent(total);
    if (!ConfirmReceipt(date, total))
        return;
    // Lines from 10 up to 1, so line 1 gets the highest id and lists by date
    // and id descending show it first.
    std::vector<ReceiptLine> lines;
    for (int i = LineCount - 1; i >= 0; --i) {
        if (LineAmount(i) > 0)
            lines.push_back({LineAmount(i), LineCategories[i].Code, LineDescription(i) + u' '});
    }
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    if (!db
        || !InsertReceiptLines(*db, date, ExpenseKind, HandOver.Picked.CurrentAccount.Id,
                               HandOver.Picked.CurrentCounterparty.Id, lines)) {
        // The window stays open after the message, so the user can press OK again without
        // retyping.
        MyMsgBox(NotWrittenText(ReceiptText(88)), 1, ReceiptText(89), 2);
        return;
    }
    // Reached only after a successful insert, so the main window reloads with the new lines in
    // place. Without a main window the refresh is skipped and the receipt still counts as saved.
    if (MainWindowRefresh* main = MainWindow()) {
        main->OdswiezMain();
        main->StanKont();
    }
    accept();
}

// Refusals come first and questions last, so nobody is asked about a receipt that cannot be saved
// anyway. The account must be known to be chosen before its creation date, balance and limit are
// read.
bool frmParagon::ConfirmReceipt(const QDate& date, double total)
{
    auto refuse = [](const QString& message, int titleKey) {
        MyMsgBox(message, 1, ReceiptText(titleKey), 2);
        return false;
    };
    if (total == 0)
        return refuse(ReceiptText(68), 69);
    QStringList withoutCategory;
    for (int i = 0; i < LineCount; ++i) {
        // Positions are reported counting from 1: if the second and fourth lines lack a category,
        // the message ends in "2,4". Lines without an amount need none.
        if (LineAmount(i) > 0 && LineCategories[i].Code.isEmpty())
            withoutCategory << QString::number(i + 1);
    }
    if (!withoutCategory.isEmpty())
        return refuse(ReceiptText(70) + u' ' + withoutCategory.join(u','), 71);
    if (HandOver.Picked.CurrentAccount.Id == 0)
        return refuse(ReceiptText(74), 75);
    // A date equal to the creation date passes without a question, and so does an account with no
    // valid creation date. Only answer 2 carries on with an earlier date.
    if (HandOver.Picked.CurrentAccount.CreationDate.isValid() && date < HandOver.Picked.CurrentAccount.CreationDate) {
        const QString question = ReceiptText(76) + QStringLiteral("\r\n") + ReceiptText(77);
        if (MyMsgBox(question, 2, ReceiptText(78), 1) != 2)
            return false;
    }
    return AskOverdraft(total);
}

// Returns true without asking when the total is not positive or IsOverdrawn says no. Otherwise the
// user decides, and any answer but 2 stops the save. The test and the question get the same total,
// balance and limit, so the figures shown are those that triggered it.
bool frmParagon::AskOverdraft(double total)
{
    if (total <= 0
        || !IsOverdrawn(HandOver.Picked.CurrentAccount.Kind, total, HandOver.Picked.CurrentAccount.Balance,
                        HandOver.Picked.CurrentAccount.Limit))
        return true;
    const QString question =
        OverdraftQuestion({ReceiptText(79), ReceiptText(80), ReceiptText(81), ReceiptText(82), ReceiptText(83)},
                          QStringLiteral(" , "), HandOver.Picked.CurrentAccount.Name,
                          HandOver.Picked.CurrentAccount.Limit, HandOver.Picked.CurrentAccount.Balance, total);
    return MyMsgBox(question, 2, ReceiptText(84), 1) == 2;
}

}  // namespace brivna
