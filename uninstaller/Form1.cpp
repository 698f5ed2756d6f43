/*
 * Builds the dialog that asks before the removal and passes the answer on to RemoveInstallation.
 * The constructor fixes the edition language, picks the matching texts and settles which
 * Conversation carries the questions and messages; the uninstall button then uses that same pair
 * for the removal and for the closing report. The outcome decides whether the window closes or
 * stays for another try.
 */
#include "uninstaller/Form1.h"

#include "core/data/Environment.h"
#include "core/platform/CompanionWindow.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace brivna {

// The initialisers depend on the order of the members: texts_ sets Env.EditionLanguage to 2 on the
// way and so refers to the English texts, and ownConversation_ must exist before conversation_
// takes its pointer. A conversation passed in is not owned and has to outlive the window.
Form1::Form1(Conversation* conversation, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
    texts_(PlondraTextsFor(Env.EditionLanguage = 2)),
    ownConversation_(conversation ? nullptr : std::make_unique<MessageBoxConversation>(this, PlondraCaption())),
    conversation_(conversation ? conversation : ownConversation_.get())
{
    SettleCompanionWindow(this, QStringLiteral("Form1"), 7680, 3450);
    setWindowTitle(PlondraCaption());

    // The band is made first because Qt stacks later siblings above earlier ones; the logo, labels
    // and line that follow lie on top of it.
    Label1 = PlacedLabel(this, QStringLiteral("Label1"), TwipsRect(0, 0, 1455, 3450));
    PaintAsSideBand(Label1, false);
    Picture1 = PlacedLogo(this, QStringLiteral("Picture1"), TwipsRect(240, 120, 975, 975));
    Label2 = PlacedLabel(this, QStringLiteral("Label2"), TwipsRect(90, 1320, 1335, 1335));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PaintAsSideBand(Label2, true);
    Line1 = PlacedLine(this, QStringLiteral("Line1"), 0, 1440, 2760, 2);
    QPalette linePalette = Line1->palette();
    // A plain QFrame line is drawn in the WindowText role. The colour is read from the active
    // group but set for all groups, so the line looks the same when the window loses focus.
    linePalette.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    Line1->setPalette(linePalette);
    Label3 = PlacedLabel(this, QStringLiteral("Label3"), TwipsRect(120, 2880, 1215, 495));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PaintAsSideBand(Label3, true);
    Label4 = PlacedLabel(this, QStringLiteral("Label4"), TwipsRect(1680, 360, 5775, 615));
    QFont questionFont = Label4->font();
    questionFont.setPointSizeF(9.75);
    questionFont.setBold(true);
    Label4->setFont(questionFont);
    Label5 = PlacedLabel(this, QStringLiteral("Label5"), TwipsRect(1680, 1320, 5775, 615));

    cmdOdinstaluj = PlacedButton(this, QStringLiteral("cmdOdinstaluj"), TwipsRect(2280, 2760, 1695, 495));
    connect(cmdOdinstaluj, &QPushButton::clicked, this, [this] { cmdOdinstaluj_Click(); });
    cmdPozostaw = PlacedButton(this, QStringLiteral("cmdPozostaw"), TwipsRect(5160, 2760, 1695, 495));
    connect(cmdPozostaw, &QPushButton::clicked, this, &Form1::cmdPozostaw_Click);

    Label2->setText(texts_.product);
    Label3->setText(texts_.sideBand);
    Label4->setText(texts_.question);
    Label5->setText(texts_.warning);
    SetButtonCaption(cmdOdinstaluj, texts_.uninstallButton);
    SetButtonCaption(cmdPozostaw, texts_.keepButton);
}

Form1::~Form1() = default;

// RemoveInstallation returns only after the script has ended, so the report can give its exit
// status. Started means the script ran, not that it succeeded: a status other than 0 makes
// SayWhatWasRemoved report a failure. The report comes before close(). Declined, ScriptMissing and
// ScriptUnsafe leave the window open.
RemovalOutcome Form1::cmdOdinstaluj_Click()
{
    const Removal removal = RemoveInstallation(*conversation_, texts_);
    if (removal.outcome == RemovalOutcome::Started)
        SayWhatWasRemoved(*conversation_, texts_, removal.scriptStatus);
    if (EndsProgram(removal.outcome))
        close();
    return removal.outcome;
}

void Form1::cmdPozostaw_Click() { close(); }

}  // namespace brivna
