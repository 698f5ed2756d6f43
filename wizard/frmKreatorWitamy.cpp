/*
 * Builds the welcome page with a greeting, an outline of the four steps and a single button that
 * accepts the dialog. The constructor places everything at fixed positions, and Form_Load then
 * replaces the texts and hides the splash window if there is one. The page stores nothing and
 * reads no database.
 */
#include "wizard/frmKreatorWitamy.h"

#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "wizard/WizardPage.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace brivna {

frmKreatorWitamy::frmKreatorWitamy(QWidget* parent) : FormWindow(FormNames::frmKreatorWitamy, parent)
{
    using namespace WizardLayout;
    setWindowTitle(QStringLiteral("Kreator - Brivna"));
    // The widgets are placed by fixed coordinates and do not follow a change of size, so the
    // window is given one size only.
    setFixedSize(TwipsRect(0, 0, Width, Height).size());
    const WizardBand band = MakeWizardBand(this, QStringLiteral("Picture1"), QStringLiteral("picLogo"));
    Picture1 = band.band;
    picLogo = band.logo;
    lblProdukt = band.product;

    Label2 = MakeLabel(this, QStringLiteral("Label2"), QString(), Left, 240, ContentWidth, 480);
    QFont greeting = Label2->font();
    greeting.setBold(true);
    // Scaled from the font in use instead of set outright: a 10 point font gives a 14 point
    // greeting.
    greeting.setPointSizeF(greeting.pointSizeF() * 1.4);
    Label2->setFont(greeting);
    Label3[0] = MakeLabel(this, Indexed("Label3", 0), QString(), Left, 900, ContentWidth, 540);
    Label3[1] = MakeLabel(this, Indexed("Label3", 1), QStringLiteral("Poszczególne kroki pracy kreatora to :"), Left,
                          1620, ContentWidth, 300);
    const char* const stepNames[] = {"krok 1", "krok 2", "krok 3", "krok 4"};
    for (int i = 0; i < 4; ++i) {
        // The rows start at 2040, 2580, 3120 and 3660. The last one ends at 3660 + 480 = 4140,
        // above the next label at 4440.
        const int top = 2040 + i * 540;
        Label4[i] = MakeLabel(this, Indexed("Label4", i), QString::fromUtf8(stepNames[i]), Left + 240, top, 1080, 480);
        QFont bold = Label4[i]->font();
        bold.setBold(true);
        Label4[i]->setFont(bold);
        // Begins at 1440, clear of the step's name, which takes 240 to 1320.
        Label1[i] = MakeLabel(this, Indexed("Label1", i), QString(), Left + 1440, top, ContentWidth - 1440, 480);
        for (QLabel* label : {Label4[i], Label1[i]})
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label5[1] = MakeLabel(this, Indexed("Label5", 1), QString(), Left, 4440, ContentWidth, 540);
    lblDol = MakeLabel(this, QStringLiteral("lblDol"), QString(), Left, 5220, ContentWidth, 780);
    for (QLabel* label : {Label2, Label3[0], Label5[1], lblDol})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Line1 = MakeLine(this, QStringLiteral("Line1"), Left, 7080, ContentWidth);
    cmdDalej =
        MakeButton(this, QStringLiteral("cmdDalej"), QStringLiteral("&Dalej  >>"), Right - 1440, 7230, 1440, 420);
    // Lets the Enter key press the button.
    cmdDalej->setDefault(true);
    connect(cmdDalej, &QPushButton::clicked, this, &frmKreatorWitamy::cmdDalej_Click);
    // Called once all the widgets exist, since it sets their texts.
    Form_Load();
}

void frmKreatorWitamy::Form_Load()
{
    // The keys run against the index: step i has its name under 8 - i and its description under 12
    // - i, so step 1, at index 0, uses 8 and 12.
    ApplyCaptions({
        {this, "frmKreatorWitamy1", Caption::Target::Title},
        {Label3[1], "frmKreatorWitamy3"},
        {Label5[1], "frmKreatorWitamy4"},
        {Label4[3], "frmKreatorWitamy5"},
        {Label4[2], "frmKreatorWitamy6"},
        {Label4[1], "frmKreatorWitamy7"},
        {Label4[0], "frmKreatorWitamy8"},
        {Label1[3], "frmKreatorWitamy9"},
        {Label1[2], "frmKreatorWitamy10"},
        {Label1[1], "frmKreatorWitamy11"},
        {Label1[0], "frmKreatorWitamy12"},
        {Label3[0], "frmKreatorWitamy13"},
        {Label2, "frmKreatorWitamy14"},
        {lblDol, "frmKreatorWitamy15"},
    });
    // The arrows are joined on after the lookup, so the looked-up text must not contain them.
    cmdDalej->setText(TextOf("frmKreatorWitamy2", "&Dalej") + QStringLiteral("  >>"));
    // The wizard stands in for the splash window from here on.
    if (QWidget* splash = LoadedForm(FormNames::frmStart))
        splash->hide();
}

void frmKreatorWitamy::cmdDalej_Click() { accept(); }

}  // namespace brivna
