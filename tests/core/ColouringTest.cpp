/*
 * Checks how colours kept as text in SetupCopy reach the controls of a window, and how list rows
 * get their stripes. The painting calls take no arguments: they work on the window in
 * ColourTargetForm with the texts in SetupCopy, so a test sets both globals first and then reads
 * the palettes of the controls. A control's tag and its kind decide which colour it gets, if any.
 * Separate tests cover the reading of colour texts and the kind derived from a widget's class. The
 * stripe tests look at rendered pixels, since bands cannot be read as one palette colour.
 */
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

// Colours as stored: red + 256 green + 65536 blue.
QString Stored(int r, int g, int b) { return QString::number(r + 256 * g + 65536 * b); }

// All seven differ, so a control painted with the wrong setting cannot pass by chance.
const QColor TloAktywne(200, 10, 10), NapisyAktywne(10, 200, 10), PrzyciskiAktywne(10, 10, 200),
    EtykietyAktywne(200, 200, 10), NapisyEtykietAktywne(10, 200, 200), TloNieaktywne(100, 100, 100),
    NapisyNieaktywne(50, 60, 70);

// TloAktywne (200, 10, 10) becomes 200 + 2560 + 655360 = "658120".
QString StoredColour(const QColor& c) { return Stored(c.red(), c.green(), c.blue()); }

// These read the palette, not the screen. A child widget can inherit its parent's palette, so a
// matching colour alone does not prove that the control itself was painted; the tests check
// autoFillBackground as well, without which a plain widget does not fill its own background.
QColor Background(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Window); }
QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }
QColor ButtonColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Button); }

// Creates a named control owned by its parent. A null tag, the default, leaves the control without
// any mark.
template <typename T>
T* Add(QWidget* parent, const char* name, const QString& tag = QString())
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (!tag.isNull())
        SetTag(w, tag);
    return w;
}

// A window with one control of each kind and mark.
class ColouringTest : public ::testing::Test {
protected:
    // Writes every colour setting anew before each test, because SetupCopy is global and some
    // tests overwrite parts of it.
    void SetUp() override
    {
        SetupCopy.tloaktywne = StoredColour(TloAktywne);
        SetupCopy.napisyaktywne = StoredColour(NapisyAktywne);
        SetupCopy.przyciskiaktywne = StoredColour(PrzyciskiAktywne);
        SetupCopy.etykietyaktywne = StoredColour(EtykietyAktywne);
        SetupCopy.napisyetykietaktywne = StoredColour(NapisyEtykietAktywne);
        SetupCopy.tlonieaktywne = StoredColour(TloNieaktywne);
        SetupCopy.napisynieaktywne = StoredColour(NapisyNieaktywne);

        label = Add<QLabel>(&form, "label");
        markedLabel = Add<QLabel>(&form, "markedLabel", "e");
        capitalE = Add<QLabel>(&form, "capitalE", "E");
        frame = Add<QGroupBox>(&form, "frame");
        labelInFrame = Add<QLabel>(frame, "labelInFrame");
        markedFrame = Add<QGroupBox>(&form, "markedFrame", "e");
        option = Add<QRadioButton>(&form, "option");
        button = Add<QPushButton>(&form, "button");
        markedButton = Add<QPushButton>(&form, "markedButton", "e");
        picture = Add<QWidget>(&form, "picture");
        tPicture = Add<QWidget>(&form, "tPicture", "t");
        ePicture = Add<QWidget>(&form, "ePicture", "e");
        // A plain QWidget counts as Unpainted by its class, so the picture boxes have to be
        // declared as such.
        for (QWidget* w : {picture, tPicture, ePicture})
            SetControlKind(w, ControlKind::PictureBox);
        // Sits one level down, to show that painting also goes into containers.
        buttonInPicture = Add<QPushButton>(picture, "buttonInPicture");
        list = Add<QTreeWidget>(&form, "list");
        // list and tree are of the same class; only this call tells them apart, and only list is
        // expected to be painted.
        SetControlKind(list, ControlKind::ListView);
        tree = Add<QTreeWidget>(&form, "tree");
        check = Add<QCheckBox>(&form, "check");
        edit = Add<QLineEdit>(&form, "edit");
        // Belongs to the form as an object but is a window of its own, so painting the form must
        // stop at it.
        child = new QDialog(&form);
        childLabel = Add<QLabel>(child, "childLabel");
        ColourTargetForm = &form;
    }
    // The form is destroyed after this, and a test may have pointed the global at a local window
    // that is already gone; clearing it leaves no dangling pointer for the next test.
    void TearDown() override { ColourTargetForm = nullptr; }

    // Owns the controls below, directly or through their containers, so the plain pointers need no
    // deletion.
    QDialog form;
    QLabel *label, *markedLabel, *capitalE, *labelInFrame, *childLabel;
    QGroupBox *frame, *markedFrame;
    QRadioButton* option;
    QPushButton *button, *markedButton, *buttonInPicture;
    QWidget *picture, *tPicture, *ePicture;
    QTreeWidget *list, *tree;
    QCheckBox* check;
    QLineEdit* edit;
    QDialog* child;
};

}  // namespace

TEST_F(ColouringTest, ActivePaintingFollowsTheMarks)
{
    // Taken as the reference for controls that must keep their designed colours.
    const QPalette designed = QApplication::palette();
    ColourActiveForm();
    EXPECT_EQ(Background(&form), TloAktywne);
    // capitalE is among the ordinary controls because marks are case-sensitive: "E" does not count
    // as "e".
    for (QWidget* w : std::initializer_list<QWidget*>{label, capitalE, frame, labelInFrame, option}) {
        EXPECT_EQ(Background(w), TloAktywne) << w->objectName().toStdString();
        EXPECT_TRUE(w->autoFillBackground()) << w->objectName().toStdString();
        EXPECT_EQ(TextColour(w), NapisyAktywne) << w->objectName().toStdString();
    }
    // An option button fills its background with its own role, the button colour.
    EXPECT_EQ(option->palette().color(QPalette::Active, option->backgroundRole()), TloAktywne);
    EXPECT_EQ(Background(markedLabel), EtykietyAktywne);
    EXPECT_EQ(TextColour(markedLabel), NapisyEtykietAktywne);
    EXPECT_FALSE(markedFrame->autoFillBackground());  // its background stays as designed
    EXPECT_EQ(TextColour(markedFrame), NapisyAktywne);
    // Push buttons are coloured through the Button role, not through the Window role used for the
    // other backgrounds.
    EXPECT_EQ(ButtonColour(button), PrzyciskiAktywne);
    EXPECT_EQ(ButtonColour(buttonInPicture), PrzyciskiAktywne);
    EXPECT_EQ(ButtonColour(markedButton), designed.color(QPalette::Button));
    EXPECT_EQ(Background(picture), TloAktywne);
    // The mark "t" gives a picture box the background of marked labels, while "e" leaves its
    // background alone.
    EXPECT_EQ(Background(tPicture), EtykietyAktywne);
    EXPECT_FALSE(ePicture->autoFillBackground());
    // Item views draw their rows with the Text role, so the list is checked there and not in
    // WindowText.
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Text), NapisyAktywne);

    // Kinds that are never painted, and the controls of another window.
    EXPECT_EQ(tree->palette().color(QPalette::Active, QPalette::Text), designed.color(QPalette::Text));
    EXPECT_EQ(TextColour(check), designed.color(QPalette::WindowText));
    EXPECT_FALSE(check->autoFillBackground());
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), designed.color(QPalette::Text));
    EXPECT_FALSE(childLabel->autoFillBackground());
    EXPECT_EQ(TextColour(childLabel), designed.color(QPalette::WindowText));
}

TEST_F(ColouringTest, InactivePaintingKeepsTheMarkedLabelsBackground)
{
    const QColor designedButton = ButtonColour(markedButton);
    // Active painting comes first, so that each inactive colour has to replace an active one and
    // whatever is left over shows.
    ColourActiveForm();
    ColourInactiveForm();
    EXPECT_EQ(Background(&form), TloNieaktywne);
    EXPECT_EQ(Background(label), TloNieaktywne);
    EXPECT_EQ(TextColour(label), NapisyNieaktywne);
    // A marked label changes only its text colour when the window goes inactive; its background
    // stays the active one.
    EXPECT_EQ(Background(markedLabel), EtykietyAktywne);
    EXPECT_EQ(TextColour(markedLabel), NapisyNieaktywne);
    // Buttons take the window's inactive background here, whereas active painting gives them a
    // setting of their own.
    EXPECT_EQ(ButtonColour(button), TloNieaktywne);
    EXPECT_EQ(ButtonColour(markedButton), designedButton);
    EXPECT_EQ(Background(picture), TloNieaktywne);
    // Unlike the marked label, the "t" picture box does lose its active background.
    EXPECT_EQ(Background(tPicture), TloNieaktywne);
    EXPECT_FALSE(ePicture->autoFillBackground());
    EXPECT_EQ(TextColour(markedFrame), NapisyNieaktywne);
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Text), NapisyNieaktywne);

    ColourActiveForm();  // active again
    EXPECT_EQ(Background(tPicture), EtykietyAktywne);
    EXPECT_EQ(TextColour(markedLabel), NapisyEtykietAktywne);
}

TEST_F(ColouringTest, SystemColoursAndTextsThatAreNoColour)
{
    // With the top bit set, the number is an index of a system colour instead of a blue-green-red
    // value.
    SetupCopy.przyciskiaktywne = QStringLiteral("&H8000000F");
    SetupCopy.napisyaktywne = QStringLiteral("&H80000012");
    SetupCopy.tloaktywne = QString();
    ColourActiveForm();
    const QPalette system = QApplication::palette();
    EXPECT_EQ(ButtonColour(button), system.color(QPalette::Button));
    EXPECT_EQ(TextColour(label), system.color(QPalette::ButtonText));
    EXPECT_FALSE(label->autoFillBackground());  // "" leaves the background as it was

    SetupCopy.tloaktywne = QStringLiteral("abc");
    // The text must be a number as a whole: "12abc" is not read as 12, so the button keeps the
    // system colour from the first painting.
    SetupCopy.przyciskiaktywne = QStringLiteral("12abc");
    ColourActiveForm();
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(ButtonColour(button), system.color(QPalette::Button));

    ColourTargetForm = nullptr;  // nothing to paint
    // A valid colour again, so the button would change if anything were still painted.
    SetupCopy.przyciskiaktywne = StoredColour(PrzyciskiAktywne);
    ColourActiveForm();
    EXPECT_EQ(ButtonColour(button), system.color(QPalette::Button));
}

TEST_F(ColouringTest, ProfileChangeRepaintsEachWindowInTheStateItWasLastPaintedIn)
{
    // Three windows in three states: painted inactive, painted active and never painted. None of
    // them is shown, so the repaint cannot depend on visibility.
    QDialog other;  // a window painted active; `form` stays inactive
    auto* otherLabel = Add<QLabel>(&other, "otherLabel");
    QDialog neverPainted;
    auto* unpaintedLabel = Add<QLabel>(&neverPainted, "unpaintedLabel");
    // The target is still the fixture's form here; the next two lines move it to the other window
    // and paint that one active.
    ColourInactiveForm();
    ColourTargetForm = &other;
    ColourActiveForm();

    const QColor newInactive(1, 2, 3), newActive(4, 5, 6);
    SetupCopy.tlonieaktywne = StoredColour(newInactive);
    SetupCopy.tloaktywne = StoredColour(newActive);
    // Each window must get the new colour of its own last state, form (1, 2, 3) and other (4, 5,
    // 6), while the window without a state is skipped.
    RepaintOpenWindows();
    EXPECT_EQ(Background(&form), newInactive);
    EXPECT_EQ(Background(label), newInactive);
    EXPECT_EQ(Background(&other), newActive);
    EXPECT_EQ(Background(otherLabel), newActive);
    EXPECT_FALSE(unpaintedLabel->autoFillBackground());
    // The repaint covers several windows, yet the caller's target must be the same afterwards.
    EXPECT_EQ(ColourTargetForm, &other);
}

TEST_F(ColouringTest, SingleControlsTakeTheColourOfTheirKind)
{
    const QPalette designed = QApplication::palette();
    SetControlBackColour(button, StoredColour(TloAktywne));
    SetControlBackColour(label, StoredColour(TloAktywne));
    SetControlForeColour(label, StoredColour(NapisyAktywne));
    SetControlForeColour(list, StoredColour(NapisyAktywne));
    // A text that is no colour leaves the control untouched.
    SetControlBackColour(edit, QStringLiteral("no colour"));
    EXPECT_EQ(ButtonColour(button), TloAktywne);
    // The colour went into the Button role, which the button draws by itself, so no background
    // fill is switched on.
    EXPECT_FALSE(button->autoFillBackground());
    EXPECT_EQ(Background(label), TloAktywne);
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(TextColour(label), NapisyAktywne);
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Text), NapisyAktywne);
    EXPECT_FALSE(edit->autoFillBackground());
    EXPECT_EQ(Background(&form), designed.color(QPalette::Window));  // nothing else changes
}

TEST(ColourTextTest, WindowPaintingReadsWholeNumbersInBlueGreenRedOrder)
{
    const QPalette system = QApplication::palette();
    // The lowest byte is red: 12303359 is 255 + 256 * 187 + 65536 * 187, hence (255, 187, 187).
    // 16777216 is 2 to the 24th, the first value too large for three bytes. -2147483633 has the
    // same 32 bits as &H8000000F, and &H800000000F is refused for needing more than 32.
    const struct {
        const char* text;
        // Empty means that the text names no colour, which is different from black.
        std::optional<QColor> colour;
    } cases[] = {
        {"255", QColor(255, 0, 0)},
        {"65280", QColor(0, 255, 0)},
        {"16711680", QColor(0, 0, 255)},
        {"12303359", QColor(255, 187, 187)},
        {" 986895 ", QColor(15, 15, 15)},
        {"&H00FF0000", QColor(0, 0, 255)},
        {"&hff", QColor(255, 0, 0)},
        {"&H8000000F", system.color(QPalette::Button)},
        {"&H80000012", system.color(QPalette::ButtonText)},
        {"&H80000005", system.color(QPalette::Base)},
        {"-2147483633", system.color(QPalette::Button)},  // the same value as a signed number
        {"16777216", std::nullopt},
        {"&H80000019", std::nullopt},  // no such system colour
        {"&H8000010F", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"&H", std::nullopt},
        {"&H800000000F", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourFromText(QString::fromLatin1(c.text)), c.colour) << c.text;
}

// Reads more leniently than ColourFromText: blanks are skipped, so " 2 55" gives 255, anything
// after the number is dropped, and a text without a leading number counts as 0, which is black.
// Fractions round to the nearest whole number, with halves going to the even one. A number beyond
// three bytes is still no colour.
TEST(ColourTextTest, StripesReadTheLeadingNumber)
{
    const QPalette system = QApplication::palette();
    const struct {
        const char* text;
        std::optional<QColor> colour;
    } cases[] = {
        {"255", QColor(255, 0, 0)},
        {"", QColor(0, 0, 0)},
        {"abc", QColor(0, 0, 0)},
        {"255xyz", QColor(255, 0, 0)},
        {" 2 55", QColor(255, 0, 0)},
        {"12.5", QColor(12, 0, 0)},  // halves to even
        {"13.5", QColor(14, 0, 0)},
        {"&HFF", QColor(255, 0, 0)},
        {"&H8000000F", system.color(QPalette::Button)},
        {"&H8000000Fxyz", system.color(QPalette::Button)},
        {"16777216", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripeColourFromText(QString::fromLatin1(c.text)), c.colour) << c.text;
}

// The order of class checks matters here. QLabel and QTreeWidget both derive from QFrame, yet only
// the plain frame and the group box may count as Frame, and QGroupBox does not derive from QFrame
// at all.
TEST(ControlKindTest, FromTheClassUnlessSet)
{
    QWidget form;
    QLabel label(&form);
    QGroupBox group(&form);
    QFrame plainFrame(&form);
    QRadioButton option(&form);
    QCheckBox check(&form);
    QPushButton button(&form);
    QWidget plain(&form);
    QTreeWidget tree(&form);
    EXPECT_EQ(KindOfControl(&label), ControlKind::Label);
    EXPECT_EQ(KindOfControl(&group), ControlKind::Frame);
    EXPECT_EQ(KindOfControl(&plainFrame), ControlKind::Frame);
    EXPECT_EQ(KindOfControl(&option), ControlKind::OptionButton);
    EXPECT_EQ(KindOfControl(&check), ControlKind::Unpainted);
    EXPECT_EQ(KindOfControl(&button), ControlKind::CommandButton);
    EXPECT_EQ(KindOfControl(&plain), ControlKind::Unpainted);
    EXPECT_EQ(KindOfControl(&tree), ControlKind::Unpainted);
    // A kind set by hand wins over the one from the class.
    SetControlKind(&label, ControlKind::Unpainted);  // a label showing a picture
    EXPECT_EQ(KindOfControl(&label), ControlKind::Unpainted);
}

// ---- List row stripes ----------------------------------------------------------------

namespace {

// The colour down the right edge of a list's rows area, where no text stands.
QColor StripeAt(QAbstractItemView* list, int y)
{
    // Renders the rows area into an image, so the result does not depend on what covers the window
    // on screen.
    const QImage picture = list->viewport()->grab().toImage();
    return picture.pixelColor(picture.width() - 3, y);
}

// The height of the first band: where the upper colour ends.
int FirstBandHeight(QAbstractItemView* list, const QColor& upper)
{
    const QImage picture = list->viewport()->grab().toImage();
    int y = 0;
    // The height check ends the loop when the colour never changes; the result is 0 if the first
    // pixel already has another colour.
    while (y < picture.height() && picture.pixelColor(picture.width() - 3, y) == upper)
        ++y;
    return y;
}

}  // namespace

TEST(ListStripesTest, BandsCoverAnEmptyList)
{
    QTreeWidget list;
    list.resize(300, 240);
    // Showing the list lays it out, which gives the viewport its real size.
    list.show();
    const QColor upper(255, 0, 0), lower(0, 128, 0);
    ColourListViewRows(&list, StoredColour(upper), StoredColour(lower));
    const int band = FirstBandHeight(&list, upper);
    // Also protects the loop below: its step is band / 2, which would be 0 for a band of one pixel
    // or none, and the loop would never end.
    ASSERT_GT(band, 8);
    const int height = list.viewport()->height();
    ASSERT_GT(height, 4 * band);
    // Two samples or more fall in each full band. With a band of 20, y = 0 and 10 expect the upper
    // colour, 20 and 30 the lower, 40 the upper again.
    for (int y = 0; y < height; y += band / 2)
        EXPECT_EQ(StripeAt(&list, y), (y / band) % 2 == 0 ? upper : lower) << y;
    // Colouring the rows also sets the kind; by its class alone the widget would be Unpainted.
    EXPECT_EQ(KindOfControl(&list), ControlKind::ListView);

    // A larger font gives taller bands.
    QFont larger = list.font();
    larger.setPixelSize(band * 2);
    list.setFont(larger);
    // The rows are coloured again after the font change, so the band height has to be worked out
    // anew on each call.
    ColourListViewRows(&list, StoredColour(upper), StoredColour(lower));
    EXPECT_GT(FirstBandHeight(&list, upper), band);
}

TEST(ListStripesTest, BandsFollowTheRowsAndGoOnBelowThem)
{
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("Date")});
    // Only three rows for the eight bands checked below, so bands 3 to 7 lie in the empty area.
    for (int i = 0; i < 3; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row %1").arg(i)}));
    list.resize(300, 240);
    list.show();
    const QColor upper(250, 250, 200), lower(200, 230, 250);
    ColourListViewRows(&list, StoredColour(upper), StoredColour(lower));
    const int rowHeight = list.visualItemRect(list.topLevelItem(0)).height();
    // With rows present, a band must match the row height exactly, since an error of one pixel
    // would add up from row to row.
    EXPECT_EQ(FirstBandHeight(&list, upper), rowHeight);
    for (int row = 0; row < 8; ++row) {
        // Samples the middle of a row, away from the edges between bands.
        const int middle = row * rowHeight + rowHeight / 2;
        EXPECT_EQ(StripeAt(&list, middle), row % 2 == 0 ? upper : lower) << row;
    }
}

TEST(ListStripesTest, OtherListsAndBadColoursHaveNoBands)
{
    QTreeWidget tree;
    ColourListViewRows(&tree, QStringLiteral("255"), QStringLiteral("65280"));
    // The bands are a texture in the list's Base brush, so a null texture means a plain
    // background.
    EXPECT_FALSE(tree.palette().base().texture().isNull());
    // One unusable colour is enough to remove the bands of the earlier call, even though the other
    // is valid.
    ColourListViewRows(&tree, QStringLiteral("255"), QStringLiteral("16777216"));  // no colour
    EXPECT_TRUE(tree.palette().base().texture().isNull());
    EXPECT_EQ(tree.palette().base().color(), QApplication::palette().base().color());

    QListWidget iconList;  // not a list in report form
    ColourListViewRows(&iconList, QStringLiteral("255"), QStringLiteral("65280"));
    EXPECT_TRUE(iconList.palette().base().texture().isNull());

    ColourListViewRows(nullptr, QStringLiteral("255"), QStringLiteral("65280"));  // does nothing
}
