/*
 * Builds the page on which a colour profile is picked and tried out on sample widgets, and stores
 * the run's choices at the end. The constructor makes the widgets and finishes in Form_Load, which
 * sets the texts and selects a profile through the same handler a click uses. That handler,
 * optProfil_Click, records the index in HandOver.Wizard, loads the colours into WorkingCopy and
 * refreshes the sample. WorkingCopy feeds both the preview and the save, so cmdDalej_Click passes
 * on the colours the sample was painted from.
 */
#include "wizard/frmKreatorKolory.h"

#include "core/data/Database.h"
#include "core/state/ColourProfiles.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "wizard/WizardFlow.h"
#include "wizard/WizardQueries.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// The system colours of an active title bar and its text.
const QString TitleBarColour = QStringLiteral("&H80000002");
const QString TitleTextColour = QStringLiteral("&H80000009");

constexpr int FrameTop = 960;
constexpr int FrameHeight = 5160;
constexpr int ProfilesWidth = 2520;
// The sample takes the width the profile frame leaves: it starts 2520 + 120 = 2640 right of the
// left margin and ends at the right one.
constexpr int SampleLeft = WizardLayout::Left + ProfilesWidth + 120;
constexpr int SampleWidth = WizardLayout::Right - SampleLeft;
// 240 is kept free on each side inside the sample frame, hence 480.
constexpr int SampleInner = SampleWidth - 480;

}  // namespace

frmKreatorKolory::frmKreatorKolory(QWidget* parent) :
    WizardPage(FormNames::frmKreatorKolory, "Kreator - krok 4/4", parent)
{
    using namespace WizardLayout;
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QString(), Left, 240, ContentWidth, 600);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame2 = MakeFrame(this, "Frame2", QStringLiteral("Gotowe profile"), Left, FrameTop, ProfilesWidth, FrameHeight);
    // The position is the profile's number: it goes to ReadyColourProfile and into
    // WizardColourProfile, so the names cannot be reordered on their own.
    const char* const profileNames[] = {"standardowy", "pastelowy", "niebieski", "zielony", "żółty", "czarny"};
    for (int i = 0; i < ColourProfileCount; ++i) {
        optProfil[i] = new QRadioButton(QString::fromUtf8(profileNames[i]), Frame2);
        optProfil[i]->setObjectName(Indexed("optProfil", i));
        optProfil[i]->setGeometry(TwipsRect(240, 420 + i * 480, ProfilesWidth - 360, 315));
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(optProfil[i], &QRadioButton::clicked, this, [this, i] { optProfil_Click(i); });
    }

    // The sample window: a title bar over a body with a text, a marked label,
    // a button and a striped list.
    frmTloAktywnego = MakeFrame(this, "frmTloAktywnego", QStringLiteral("Ustawienia kolorów dla aktywnego formularza"),
                                SampleLeft, FrameTop, SampleWidth, FrameHeight);
    picBar = MakePictureBox(frmTloAktywnego, QStringLiteral("picBar"), 240, 360, SampleInner, 345);
    lblFormularz = MakeLabel(picBar, QStringLiteral("lblFormularz"), QStringLiteral("Przykładowy aktywny formularz "),
                             60, 30, SampleInner - 420, 285);
    QFont bold = lblFormularz->font();
    bold.setBold(true);
    lblFormularz->setFont(bold);
    Command2 = MakeButton(picBar, QStringLiteral("Command2"), QStringLiteral("X"), SampleInner - 300, 45, 255, 255);
    // The body starts where the bar ends, at 360 + 345 = 705. Its height of 5160 - 945 = 4215
    // leaves 240 free at the foot of the frame.
    picTloAktywne =
        MakePictureBox(frmTloAktywnego, QStringLiteral("picTloAktywne"), 240, 705, SampleInner, FrameHeight - 945);
    lblNapisAktywny = MakeLabel(picTloAktywne, QStringLiteral("lblNapisAktywny"), QStringLiteral("Przykładowy napis"),
                                240, 240, SampleInner - 480, 285);
    lblEtykieta = MakeLabel(picTloAktywne, QStringLiteral("lblEtykieta"), QStringLiteral(" Przykładowa etykieta"), 240,
                            645, SampleInner - 480, 315);
    cmdPrzyciskAktywny = MakeButton(picTloAktywne, QStringLiteral("cmdPrzyciskAktywny"),
                                    QStringLiteral("Przykładowy przycisk"), 240, 1080, 2280, 420);
    lvwLista = new QTreeWidget(picTloAktywne);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    // The list is 4215 - 1890 = 2325 high and ends at 1650 + 2325 = 3975, again 240 above the
    // bottom of the body.
    lvwLista->setGeometry(TwipsRect(240, 1650, SampleInner - 480, FrameHeight - 945 - 1890));
    lvwLista->setRootIsDecorated(false);
    lvwLista->setColumnCount(2);
    lvwLista->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Opis")});
    lvwLista->header()->resizeSection(0, Pixels(1200));
    lvwLista->header()->setStretchLastSection(true);
    // The sample shows colours only.
    for (QWidget* sample :
         {static_cast<QWidget*>(Command2), static_cast<QWidget*>(cmdPrzyciskAktywny), static_cast<QWidget*>(lvwLista)})
        sample->setFocusPolicy(Qt::NoFocus);

    Label3[1] = MakeLabel(this, Indexed("Label3", 1), QString(), Left, HintTop, ContentWidth, 300);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QString(), Left, HintTop + 330, ContentWidth, 300);
    connect(cmdDalej, &QPushButton::clicked, this, &frmKreatorKolory::cmdDalej_Click);
    optProfil[0]->setFocus();
    // Comes last because it sets texts and colours on the widgets made above; called earlier it
    // would reach pointers not yet set.
    Form_Load();
}

void frmKreatorKolory::Form_Load()
{
    // The keys of the profile buttons run against their index: button i has key 8 - i, so button 0
    // has 8 and button 5 has 3.
    ApplyCaptions({
        {this, "frmKreatorKolory1", Caption::Target::Title},
        {Frame2, "frmKreatorKolory2"},
        {optProfil[5], "frmKreatorKolory3"},
        {optProfil[4], "frmKreatorKolory4"},
        {optProfil[3], "frmKreatorKolory5"},
        {optProfil[2], "frmKreatorKolory6"},
        {optProfil[1], "frmKreatorKolory7"},
        {optProfil[0], "frmKreatorKolory8"},
        {frmTloAktywnego, "frmKreatorKolory9"},
        {cmdPrzyciskAktywny, "frmKreatorKolory11"},
        {lblNapisAktywny, "frmKreatorKolory15"},
        {Label3[1], "frmKreatorKolory23"},
    });
    // The spaces joined on here and to lblEtykieta stand outside the looked-up texts, so they stay
    // whatever text the lookup returns.
    lblFormularz->setText(TextOf("frmKreatorKolory10", "Przykładowy aktywny formularz") + u' ');
    lvwLista->setHeaderLabels({TextOf("frmKreatorKolory12", "Data"), TextOf("frmKreatorKolory13", "Opis")});
    lblEtykieta->setText(u' ' + TextOf("frmKreatorKolory14", "Przykładowa etykieta"));
    ApplyButtonCaptions({"frmKreatorKolory19", "frmKreatorKolory20", "frmKreatorKolory18", nullptr,
                         "frmKreatorKolory16", "frmKreatorKolory17"},
                        true);
    Label1->setText(TextOf("frmKreatorKolory21", "") + u' ');
    Label5->setText(WithNextPointer(TextOf("frmKreatorKolory22", "")));

    // The profile chosen on an earlier visit of this run, else the first.
    const int profile =
        HandOver.Wizard.WizardColourProfile >= 0 && HandOver.Wizard.WizardColourProfile < ColourProfileCount
            ? HandOver.Wizard.WizardColourProfile
            : 0;
    // Checking a button from code does not emit clicked, so the handler is called by hand below;
    // without that call WorkingCopy would stay empty and the sample unpainted. A stored value out
    // of range, such as -1, has become 0 by now.
    optProfil[profile]->setChecked(true);
    optProfil_Click(profile);
}

void frmKreatorKolory::optProfil_Click(int index)
{
    // Kept outside the page, so that a page built later in the run can start from this choice in
    // Form_Load.
    HandOver.Wizard.WizardColourProfile = index;
    if (index >= 0 && index < ColourProfileCount)
        WorkingCopy = ReadyColourProfile(index);
    // Must follow the assignment above, since the preview reads WorkingCopy and not the index.
    PreviewWizardColours();
}

// Copies the colours of WorkingCopy to the sample widgets one by one. It changes no state of its
// own, so it can be called again after each change of profile.
void frmKreatorKolory::PreviewWizardColours()
{
    const ColourProfile& w = WorkingCopy;
    // The title bar takes the two fixed system colours and looks the same under each profile; only
    // the widgets below it follow WorkingCopy.
    SetControlBackColour(picBar, TitleBarColour);
    SetControlBackColour(lblFormularz, TitleBarColour);
    SetControlForeColour(lblFormularz, TitleTextColour);
    SetControlBackColour(picTloAktywne, w.tloaktywne);
    // The plain label is given the colour of the body behind it, so that only its text stands out,
    // while lblEtykieta has a background of its own.
    SetControlBackColour(lblNapisAktywny, w.tloaktywne);
    SetControlForeColour(lblNapisAktywny, w.napisyaktywne);
    SetControlBackColour(cmdPrzyciskAktywny, w.przyciskiaktywne);
    SetControlBackColour(lblEtykieta, w.etykietyaktywne);
    SetControlForeColour(lblEtykieta, w.napisyetykietaktywne);
    ColourListViewRows(lvwLista, w.listajeden, w.listadwa);
    SetControlForeColour(lvwLista, w.napisyaktywne);
}

void frmKreatorKolory::cmdDalej_Click()
{
    // The run counts as finished only once all it chose is in the data file.
    Database* db = ConnectDatabase() ? SharedDatabase() : nullptr;
    // The order of the tests matters: without a connection db is null, and the short circuit keeps
    // it from being dereferenced. The category set comes from the hand-over state, where an
    // earlier step left it, and the colours from this page's WorkingCopy.
    if (!db || !FinishWizard(*db, HandOver.Wizard.WizardCategorySet, EditionSetNameColumn(), WorkingCopy)) {
        MyMsgBox(NotWrittenText(TextOf("frmKreatorKolory24",
                                       "Nie udało się zapisać kategorii i kolorów w pliku danych; nic z tego nie "
                                       "zostało zapisane. Spróbuj ponownie albo przerwij kreator.")),
                 1, TextOf("OgolneBladPlikuDanychTytul", "Błąd pliku danych"), 2);
        // Leaves the page open with the choices intact and WizardFinished untouched, so that the
        // button can be pressed again.
        return;
    }
    // Set before done(), so that whoever is waiting for the page to close already finds the run
    // marked as finished.
    HandOver.Wizard.WizardFinished = true;
    done(WizardFinish);
}

}  // namespace brivna
