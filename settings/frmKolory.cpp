/*
 * Lets the user try out the nine window colours and store them. The constructor builds all
 * controls and then calls Form_Load, which sets the texts, adds the sample rows and copies the
 * program's colours into WorkingCopy. A ready profile or a colour dialog changes only that copy,
 * and PreviewColours then repaints the samples and refreshes the hidden description boxes through
 * Opisz. cmdOk_Click writes the copy to the database first, then to SetupCopy, and repaints the
 * open windows last; a failed write leaves the program's colours as they were.
 */
#include "settings/frmKolory.h"

#include "core/data/Texts.h"
#include "core/state/ColourProfiles.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/HelpKey.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "settings/SettingsQueries.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace brivna {

namespace {

// The system colours of an active title bar and its text.
const QString TitleBarColour = QStringLiteral("&H80000002");
const QString TitleTextColour = QStringLiteral("&H80000009");

// A sample window's title bar: its caption and a small close button without action.
QWidget* MakeTitleBar(QWidget* parent, const char* name, const char* labelName, QLabel*& label, const char* buttonName,
                      QPushButton*& button)
{
    // Both sample bars take the same place inside their own frame, so the two samples line up to
    // the right of the colour buttons. The label and the button are children of the bar and go
    // back to the caller through the reference parameters.
    QWidget* bar = MakePictureBox(parent, QLatin1String(name), 2760, 360, 4440, 345);
    // Created empty; Form_Load supplies the caption.
    label = MakeLabel(bar, QLatin1String(labelName), QString(), 60, 30, 3900, 285);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    button = MakeButton(bar, QLatin1String(buttonName), QStringLiteral("X"), 4140, 45, 255, 255);
    button->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// The decimal text of a colour: red + 256 green + 65536 blue.
QString ColourNumber(const QColor& colour)
{
    // Red is the lowest byte, so the number is not the usual RRGGBB order. For red 255, green 128
    // and blue 0 it is 255 + 32768 + 0 = 33023; pure blue gives 16711680. Alpha is dropped, and
    // the largest result, 16777215 for white, fits an int.
    return QString::number(colour.red() + (colour.green() << 8) + (colour.blue() << 16));
}
}  // namespace

frmKolory::frmKolory(QWidget* parent) : FormWindow(FormNames::frmKolory, parent)
{
    setWindowTitle(QStringLiteral("Ustawienie kolorów"));
    setFixedSize(TwipsRect(0, 0, 10320, 8550).size());

    Frame2 = MakeFrame(this, "Frame2", QStringLiteral("Gotowe profile"), 120, 120, 2520, 2760);
    const char* const profileNames[] = {"standardowy", "pastelowy", "niebieski", "zielony", "żółty", "czarny"};
    // The name table and optProfil hold six entries each, so ColourProfileCount must not exceed
    // six. The frame's height is also fitted to six: the last button starts at 360 + 5 * 390 =
    // 2310 and ends at 2625 of 2760 twips.
    for (int i = 0; i < ColourProfileCount; ++i) {
        optProfil[i] = new QRadioButton(QString::fromUtf8(profileNames[i]), Frame2);
        optProfil[i]->setObjectName(Indexed("optProfil", i));
        optProfil[i]->setGeometry(TwipsRect(240, 360 + i * 390, 2160, 315));
        // The index is captured by value, as the loop variable is gone when the click arrives. The
        // clicked signal comes from the user's action and not from setChecked, so only a real
        // choice loads a profile.
        connect(optProfil[i], &QRadioButton::clicked, this, [this, i] { optProfil_Click(i); });
    }

    // The colours of an active window, with a sample window beside their buttons.
    frmTloAktywnego = MakeFrame(this, "frmTloAktywnego", QStringLiteral("Ustawienia kolorów dla aktywnego formularza"),
                                2760, 120, 7440, 5160);
    // Places a colour button by its row in the given frame, 540 twips apart: row 0 starts at 360
    // and row 6 at 3600. Both the active and the inactive group use it, so their buttons share one
    // grid. The captions contain Polish letters and therefore go through fromUtf8.
    const auto colourButton = [](QWidget* frame, const char* name, const char* text, int row) {
        return MakeButton(frame, QLatin1String(name), QString::fromUtf8(text), 240, 360 + row * 540, 2280, 420);
    };
    cmdKolorTlaAktywnego = colourButton(frmTloAktywnego, "cmdKolorTlaAktywnego", "Kolor tła", 0);
    cmdKolorNapisuAktywnego = colourButton(frmTloAktywnego, "cmdKolorNapisuAktywnego", "Kolor napisów", 1);
    cmdKolorPrzyciskuAktywnego = colourButton(frmTloAktywnego, "cmdKolorPrzyciskuAktywnego", "Kolor przycisków", 2);
    cmdKolorEtykiety = colourButton(frmTloAktywnego, "cmdKolorEtykiety", "Kolor etykiet", 3);
    cmdKolorNapisowEtykiet = colourButton(frmTloAktywnego, "cmdKolorNapisowEtykiet", "Napisy na etykietach", 4);
    cmdListaJeden = colourButton(frmTloAktywnego, "cmdListaJeden", "Kolor listy 1", 5);
    cmdListaDwa = colourButton(frmTloAktywnego, "cmdListaDwa", "Kolor listy 2", 6);

    picBar = MakeTitleBar(frmTloAktywnego, "picBar", "lblFormularz", lblFormularz, "Command2", Command2);
    picTloAktywne = MakePictureBox(frmTloAktywnego, QStringLiteral("picTloAktywne"), 2760, 705, 4440, 4245);
    // The sample controls are children of picTloAktywne, so their positions count from its corner
    // and not from the frame's. As children they are also deleted together with it.
    lblNapisAktywny = MakeLabel(picTloAktywne, QStringLiteral("lblNapisAktywny"), QStringLiteral("Przykładowy napis"),
                                240, 240, 3960, 285);
    lblEtykieta = MakeLabel(picTloAktywne, QStringLiteral("lblEtykieta"), QStringLiteral(" Przykładowa etykieta"), 240,
                            645, 3960, 315);
    cmdPrzyciskAktywny = MakeButton(picTloAktywne, QStringLiteral("cmdPrzyciskAktywny"),
                                    QStringLiteral("Przykładowy przycisk"), 240, 1080, 2280, 420);
    lvwLista = new QTreeWidget(picTloAktywne);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setGeometry(TwipsRect(240, 1650, 3960, 2355));
    lvwLista->setRootIsDecorated(false);
    lvwLista->setColumnCount(2);
    lvwLista->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Opis")});
    // Only the first column has a set width; the second stretches over what is left of the list.
    lvwLista->header()->resizeSection(0, Pixels(1200));
    lvwLista->header()->setStretchLastSection(true);

    // The colours of an inactive window, with its sample.
    Frame1 = MakeFrame(this, "Frame1", QStringLiteral("Nieaktywny formularz"), 2760, 5400, 7440, 2400);
    cmdKolorTlaNieAktywnego = colourButton(Frame1, "cmdKolorTlaNieAktywnego", "Kolor tła", 0);
    cmdKolorNapisuNieAktywnego = colourButton(Frame1, "cmdKolorNapisuNieAktywnego", "Kolor napisów", 1);
    picBarNie = MakeTitleBar(Frame1, "picBarNie", "lblFormularzNie", lblFormularzNie, "Command3", Command3);
    picTloNieAktywne = MakePictureBox(Frame1, QStringLiteral("picTloNieAktywne"), 2760, 705, 4440, 1515);
    lblNapisNieaktywny = MakeLabel(picTloNieAktywne, QStringLiteral("lblNapisNieaktywny"),
                                   QStringLiteral("Przykładowy napis"), 240, 240, 3960, 285);
    cmdPrzyciskNieaktywny = MakeButton(picTloNieAktywne, QStringLiteral("cmdPrzyciskNieaktywny"),
                                       QStringLiteral("Przykładowy przycisk"), 240, 720, 2280, 420);
    // The sample buttons show colours only.
    for (QPushButton* sample : {cmdPrzyciskAktywny, cmdPrzyciskNieaktywny})
        sample->setFocusPolicy(Qt::NoFocus);

    cmdPomoc = MakeHelpButton(this, 120, 7920, 540, 420);
    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 7200, 7920, 1440, 420);
    cmdAnuluj = MakeButton(this, QStringLiteral("cmdAnuluj"), QStringLiteral("Anuluj"), 8760, 7920, 1440, 420);

    // Makes a description box that needs no geometry, because it stays hidden. The explicit hide()
    // matters: without it, Qt would show the child together with the window.
    const auto describer = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->hide();
        return box;
    };
    txtAtlo = describer("txtAtlo");
    txtAnapisy = describer("txtAnapisy");
    txtAprzycisk = describer("txtAprzycisk");
    txtAEtykieta = describer("txtAEtykieta");
    txtANapisyEtykiet = describer("txtANapisyEtykiet");
    txtKolor1 = describer("txtKolor1");
    txtKolor2 = describer("txtKolor2");
    txtNtlo = describer("txtNtlo");
    txtNnapisy = describer("txtNnapisy");
    txtAll = new QPlainTextEdit(this);
    txtAll->setObjectName(QStringLiteral("txtAll"));
    txtAll->hide();

    connect(cmdKolorTlaAktywnego, &QPushButton::clicked, this, &frmKolory::cmdKolorTlaAktywnego_Click);
    connect(cmdKolorNapisuAktywnego, &QPushButton::clicked, this, &frmKolory::cmdKolorNapisuAktywnego_Click);
    connect(cmdKolorPrzyciskuAktywnego, &QPushButton::clicked, this, &frmKolory::cmdKolorPrzyciskuAktywnego_Click);
    connect(cmdKolorEtykiety, &QPushButton::clicked, this, &frmKolory::cmdKolorEtykiety_Click);
    connect(cmdKolorNapisowEtykiet, &QPushButton::clicked, this, &frmKolory::cmdKolorNapisowEtykiet_Click);
    connect(cmdListaJeden, &QPushButton::clicked, this, &frmKolory::cmdListaJeden_Click);
    connect(cmdListaDwa, &QPushButton::clicked, this, &frmKolory::cmdListaDwa_Click);
    connect(cmdKolorTlaNieAktywnego, &QPushButton::clicked, this, &frmKolory::cmdKolorTlaNieAktywnego_Click);
    connect(cmdKolorNapisuNieAktywnego, &QPushButton::clicked, this, &frmKolory::cmdKolorNapisuNieAktywnego_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmKolory::cmdOk_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmKolory::cmdAnuluj_Click);
    connect(cmdPomoc, &QPushButton::clicked, this, &frmKolory::cmdPomoc_Click);
    // Focus alone does not check a radio button, so opening the window does not apply the first
    // profile over the user's stored colours.
    optProfil[0]->setFocus();
    // Has to come last: Form_Load uses the pointers to the controls created above, and they have
    // no value before that.
    Form_Load();
}

void frmKolory::Form_Load()
{
    // Each entry pairs a control with the key of its text. A button that has both a caption and a
    // tooltip appears twice, with a key for each.
    ApplyCaptions({
        {this, "frmKolory1", Caption::Target::Title},
        {Frame2, "frmKolory2"},
        {optProfil[0], "frmKolory3"},
        {optProfil[1], "frmKolory4"},
        {optProfil[2], "frmKolory5"},
        {optProfil[3], "frmKolory6"},
        {optProfil[4], "frmKolory7"},
        {optProfil[5], "frmKolory8"},
        {cmdAnuluj, "frmKolory9"},
        {cmdAnuluj, "frmKolory10", Caption::Target::ToolTip},
        {Frame1, "frmKolory11"},
        {cmdKolorNapisuNieAktywnego, "frmKolory12"},
        {cmdKolorNapisuNieAktywnego, "frmKolory13", Caption::Target::ToolTip},
        {lblFormularzNie, "frmKolory14"},
        {cmdPrzyciskNieaktywny, "frmKolory15"},
        {lblNapisNieaktywny, "frmKolory16"},
        {cmdKolorTlaNieAktywnego, "frmKolory17"},
        {cmdKolorTlaNieAktywnego, "frmKolory18", Caption::Target::ToolTip},
        {frmTloAktywnego, "frmKolory19"},
        {cmdListaDwa, "frmKolory20"},
        {cmdListaDwa, "frmKolory21", Caption::Target::ToolTip},
        {cmdListaJeden, "frmKolory22"},
        {cmdListaJeden, "frmKolory23", Caption::Target::ToolTip},
        {cmdKolorNapisowEtykiet, "frmKolory24"},
        {cmdKolorNapisowEtykiet, "frmKolory25", Caption::Target::ToolTip},
        {cmdKolorEtykiety, "frmKolory26"},
        {cmdKolorEtykiety, "frmKolory27", Caption::Target::ToolTip},
        {cmdKolorTlaAktywnego, "frmKolory29"},
        {cmdKolorTlaAktywnego, "frmKolory30", Caption::Target::ToolTip},
        {cmdKolorNapisuAktywnego, "frmKolory31"},
        {cmdKolorNapisuAktywnego, "frmKolory32", Caption::Target::ToolTip},
        {cmdKolorPrzyciskuAktywnego, "frmKolory33"},
        {cmdKolorPrzyciskuAktywnego, "frmKolory34", Caption::Target::ToolTip},
        {cmdPrzyciskAktywny, "frmKolory37"},
        {lblNapisAktywny, "frmKolory39"},
        {cmdPomoc, "frmKolory48", Caption::Target::ToolTip},
    });
    // These texts are not plain captions: a space is added after the title and before the label
    // text, and the list takes both column headers in one call, replacing those set in the
    // constructor.
    lblFormularz->setText(TextOf("frmKolory28", "Przykładowy aktywny formularz") + u' ');
    lblEtykieta->setText(u' ' + TextOf("frmKolory38", "Przykładowa etykieta"));
    lvwLista->setHeaderLabels({TextOf("frmKolory35", "Data"), TextOf("frmKolory36", "Opis")});

    const std::array<std::array<QString, 2>, 4> sampleRows{{
        {TextOf("frmKolory40", "05-01-24"), TextOf("frmKolory41", "Zakupy spożywcze")},
        {TextOf("frmKolory42", "12-01-24"), TextOf("frmKolory43", "Czynsz")},
        {TextOf("frmKolory44", "20-01-24"), TextOf("frmKolory45", "Wynagrodzenie")},
        {TextOf("frmKolory46", "28-01-24"), TextOf("frmKolory47", "Rachunek za prąd")},
    }};
    // The list owns the items it is given as parent. Each call of Form_Load appends these four
    // rows, so calling it again would show them twice.
    for (const auto& row : sampleRows)
        new QTreeWidgetItem(lvwLista, {row[0], row[1]});

    // A copy by value: changes made in the window do not reach SetupCopy, and cancelling has
    // nothing to undo.
    WorkingCopy = SetupCopy.colours();
}

void frmKolory::Form_Activate()
{
    // The window in the program's colours, the samples in the working ones.
    FormWindow::Form_Activate();
    // Comes after the base class call, so that the samples end up in the working colours and not
    // in the program's. As this runs on activation, the samples are painted again whenever the
    // window becomes active.
    PreviewColours();
}

void frmKolory::optProfil_Click(int index)
{
    // An index outside the ready profiles leaves the working colours as they are; the preview is
    // still refreshed.
    if (index >= 0 && index < ColourProfileCount)
        WorkingCopy = ReadyColourProfile(index);
    PreviewColours();
}

void frmKolory::PickColourWithDialog(QString ColourProfile::*field)
{
    // The pointer to member tells which of the nine texts to edit, so one method serves all nine
    // buttons. If the text cannot be read as a colour, the dialog starts at black.
    const QColor chosen = AskColour(this, ColourFromText(WorkingCopy.*field).value_or(QColor(Qt::black)));
    if (!chosen.isValid())  // the dialog was cancelled
        return;
    // Replaces this one colour and keeps the other eight, so a ready profile can be loaded first
    // and then adjusted colour by colour.
    WorkingCopy.*field = ColourNumber(chosen);
    PreviewColours();
}

// Each handler passes on the field that its button edits. All nine fields have the same type, so
// the compiler would not notice a wrong one; PreviewColours shows which sample control must change
// for each.
void frmKolory::cmdKolorTlaAktywnego_Click() { PickColourWithDialog(&ColourProfile::tloaktywne); }
void frmKolory::cmdKolorNapisuAktywnego_Click() { PickColourWithDialog(&ColourProfile::napisyaktywne); }
void frmKolory::cmdKolorPrzyciskuAktywnego_Click() { PickColourWithDialog(&ColourProfile::przyciskiaktywne); }
void frmKolory::cmdKolorEtykiety_Click() { PickColourWithDialog(&ColourProfile::etykietyaktywne); }
void frmKolory::cmdKolorNapisowEtykiet_Click() { PickColourWithDialog(&ColourProfile::napisyetykietaktywne); }
void frmKolory::cmdListaJeden_Click() { PickColourWithDialog(&ColourProfile::listajeden); }
void frmKolory::cmdListaDwa_Click() { PickColourWithDialog(&ColourProfile::listadwa); }
void frmKolory::cmdKolorTlaNieAktywnego_Click() { PickColourWithDialog(&ColourProfile::tlonieaktywne); }
void frmKolory::cmdKolorNapisuNieAktywnego_Click() { PickColourWithDialog(&ColourProfile::napisynieaktywne); }

void frmKolory::PreviewColours()
{
    const ColourProfile& w = WorkingCopy;
    // Both sample title bars show the system's active title bar.
    for (QWidget* bar :
         {picBar, picBarNie, static_cast<QWidget*>(lblFormularz), static_cast<QWidget*>(lblFormularzNie)})
        SetControlBackColour(bar, TitleBarColour);
    // The title bars use fixed system colours and not the working copy, so no choice in this
    // window changes them.
    SetControlForeColour(lblFormularz, TitleTextColour);
    SetControlForeColour(lblFormularzNie, TitleTextColour);

    SetControlBackColour(lblEtykieta, w.etykietyaktywne);
    SetControlForeColour(lblEtykieta, w.napisyetykietaktywne);
    SetControlBackColour(picTloAktywne, w.tloaktywne);
    SetControlBackColour(picTloNieAktywne, w.tlonieaktywne);
    // The text labels get the same background as the panel behind them; otherwise they would stand
    // out as boxes of another colour as soon as the panel's colour changes.
    SetControlBackColour(lblNapisAktywny, w.tloaktywne);
    SetControlForeColour(lblNapisAktywny, w.napisyaktywne);
    SetControlBackColour(lblNapisNieaktywny, w.tlonieaktywne);
    SetControlForeColour(lblNapisNieaktywny, w.napisynieaktywne);
    SetControlBackColour(cmdPrzyciskAktywny, w.przyciskiaktywne);
    // Among the nine colours there is none for the buttons of an inactive window, so this sample
    // takes the inactive background instead of przyciskiaktywne.
    SetControlBackColour(cmdPrzyciskNieaktywny, w.tlonieaktywne);
    // The two list colours go to the rows, which must exist by now; Form_Load has added them. The
    // rows have no text colour of their own in the profile and share napisyaktywne with the
    // labels.
    ColourListViewRows(lvwLista, w.listajeden, w.listadwa);
    SetControlForeColour(lvwLista, w.napisyaktywne);
    // Runs at the end of every preview, so the description boxes hold the same nine values as the
    // samples.
    Opisz();
}

void frmKolory::Opisz()
{
    const ColourProfile& w = WorkingCopy;
    // Pairs each box with its text. The order of the pairs is also the order of the lines in
    // txtAll, so moving one changes the combined text.
    const std::array<std::pair<QLineEdit*, QString>, 9> boxes{{
        {txtAtlo, w.tloaktywne},
        {txtAnapisy, w.napisyaktywne},
        {txtAprzycisk, w.przyciskiaktywne},
        {txtAEtykieta, w.etykietyaktywne},
        {txtANapisyEtykiet, w.napisyetykietaktywne},
        {txtKolor1, w.listajeden},
        {txtKolor2, w.listadwa},
        {txtNtlo, w.tlonieaktywne},
        {txtNnapisy, w.napisynieaktywne},
    }};
    QString all;
    for (const auto& [box, text] : boxes) {
        box->setText(text);
        // Every text is followed by a line break, the ninth too, so txtAll holds nine lines and an
        // empty one at the end.
        all += box->text() + u'\n';
    }
    txtAll->setPlainText(all);
}

void frmKolory::cmdOk_Click()
{
    // The program takes the colours only when the data file has them.
    Database* db = SharedDatabase();
    // The null test comes first, so the database is used only when there is one. A missing
    // database, a failed statement and a missing settings row all end in the same message, and the
    // window stays open with the working colours kept for another try.
    if (!db || !SaveColourProfile(*db, WorkingCopy)) {
        MyMsgBox(NotWrittenText(TextOf("frmKolory49", "Nie udało się zapisać kolorów w pliku danych.")), 1,
                 TextOf("frmKolory50", "Błąd zapisu"), 2);
        return;
    }
    // Reached only after a successful save. The assignment must precede the repaint, which is
    // there to bring the new program colours to the windows already open.
    SetupCopy.colours() = WorkingCopy;
    RepaintOpenWindows();
    accept();
}

// Nothing needs restoring, because until OK the choices exist only in WorkingCopy.
void frmKolory::cmdAnuluj_Click() { reject(); }

void frmKolory::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
