// The colour window: ready profiles and single colours on the preview, and
// OK that stores them first and only then makes them the program's colours.
#include "core/state/ColourProfiles.h"
#include "settings/frmKolory.h"
#include "tests/settings/SettingsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brivna::test {
namespace {

// Drives the colour window through its handlers and compares three places: the window's
// WorkingCopy, the program's colours in SetupCopy and the stored settings row. Choosing a profile
// or a single colour changes WorkingCopy and the preview only. OK writes the row and then
// SetupCopy, while Cancel or a failed save leaves both alone. The responder stands in for the
// user: it answers the colour dialogs from a list and records the messages. The small helpers here
// turn stored colour texts and palettes into colours that can be compared.
QColor Colour(const QString& text) { return ColourFromText(text).value(); }
// The active group is named outright, so the result does not depend on whether the window has the
// focus while the test runs.
QColor Background(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Window); }
QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }
QColor ButtonColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Button); }

// The colour under a list row, where the stripes are drawn.
QColor RowColour(QTreeWidget* list, int row)
{
    // The stripes are painted and not kept in a palette, so the row is grabbed as an image. The
    // pixel is taken 2 from the right edge at half height, away from the text at the left.
    const QRect cell = list->visualItemRect(list->topLevelItem(row));
    return list->viewport()->grab(cell).toImage().pixelColor(cell.width() - 2, cell.height() / 2);
}

class frmKoloryTest : public SettingsTest {
protected:
    // Showing and activating are both needed, as the window gets its colours on activation.
    std::unique_ptr<frmKolory> open()
    {
        auto window = std::make_unique<frmKolory>();
        window->show();
        window->Form_Activate();
        return window;
    }
    ColourProfile storedColours()
    {
        // The row is read once, and the nine values come from the same state of the file.
        const QVariantMap row = setupRow();
        const auto t = [&](const char* column) { return row.value(QLatin1String(column)).toString(); };
        // The values fill the profile by position, so their order must be that of its members.
        return {t("tloaktywne"),      t("napisyaktywne"),        t("przyciskiaktywne"),
                t("etykietyaktywne"), t("napisyetykietaktywne"), t("listajeden"),
                t("listadwa"),        t("tlonieaktywne"),        t("napisynieaktywne")};
    }
};

TEST_F(frmKoloryTest, EachProfilePaintsThePreviewAndLeavesTheProgramsColours)
{
    // A copy from before the clicks, against which the window's own colours and the program's are
    // checked.
    const ColourProfile committed = SetupCopy.colours();
    const auto window = open();
    for (int i = 0; i < ColourProfileCount; ++i) {
        SCOPED_TRACE(i);
        window->optProfil_Click(i);
        const ColourProfile p = ReadyColourProfile(i);
        // The profile is taken over as text, unchanged, not only as the colours it stands for.
        EXPECT_EQ(window->WorkingCopy, p);
        EXPECT_EQ(Background(window->picTloAktywne), Colour(p.tloaktywne));
        EXPECT_EQ(Background(window->lblNapisAktywny), Colour(p.tloaktywne));
        EXPECT_EQ(TextColour(window->lblNapisAktywny), Colour(p.napisyaktywne));
        EXPECT_EQ(ButtonColour(window->cmdPrzyciskAktywny), Colour(p.przyciskiaktywne));
        EXPECT_EQ(Background(window->lblEtykieta), Colour(p.etykietyaktywne));
        EXPECT_EQ(TextColour(window->lblEtykieta), Colour(p.napisyetykietaktywne));
        EXPECT_EQ(window->lvwLista->palette().color(QPalette::Active, QPalette::Text), Colour(p.napisyaktywne));
        // The stripes alternate from the first row on, so rows 0 and 2 share a colour. They are
        // read with StripeColourFromText, not with the conversion used for the other colours.
        EXPECT_EQ(RowColour(window->lvwLista, 0), StripeColourFromText(p.listajeden).value());
        EXPECT_EQ(RowColour(window->lvwLista, 1), StripeColourFromText(p.listadwa).value());
        EXPECT_EQ(RowColour(window->lvwLista, 2), StripeColourFromText(p.listajeden).value());
        EXPECT_EQ(Background(window->picTloNieAktywne), Colour(p.tlonieaktywne));
        EXPECT_EQ(Background(window->lblNapisNieaktywny), Colour(p.tlonieaktywne));
        EXPECT_EQ(TextColour(window->lblNapisNieaktywny), Colour(p.napisynieaktywne));
        // A profile has no colour for an inactive button, which takes the inactive background.
        EXPECT_EQ(ButtonColour(window->cmdPrzyciskNieaktywny), Colour(p.tlonieaktywne));
        // The text box lists the nine values one to a line, and whatever follows them is not
        // compared.
        EXPECT_EQ(window->txtAll->toPlainText().split(u'\n').mid(0, 9),
                  (QStringList{p.tloaktywne, p.napisyaktywne, p.przyciskiaktywne, p.etykietyaktywne,
                               p.napisyetykietaktywne, p.listajeden, p.listadwa, p.tlonieaktywne, p.napisynieaktywne}));
        // The rest of the window keeps the program's colours.
        EXPECT_EQ(Background(window.get()), Colour(committed.tloaktywne));
        EXPECT_EQ(ButtonColour(window->cmdKolorTlaAktywnego), Colour(committed.przyciskiaktywne));
    }
    // Both sample title bars show the system's active title bar.
    const QPalette system = QApplication::palette();
    // Checked once after the loop, because these colours come from the system and no profile
    // changes them.
    for (QLabel* title : {window->lblFormularz, window->lblFormularzNie}) {
        EXPECT_EQ(Background(title), system.color(QPalette::Highlight));
        EXPECT_EQ(TextColour(title), system.color(QPalette::HighlightedText));
    }
    EXPECT_EQ(SetupCopy.colours(), committed);
}

TEST_F(frmKoloryTest, ThePastelProfileIsTheColoursOfANewSettingsRow)
{
    // Ties profile 1 to the defaults, so that changing one without the other fails here.
    EXPECT_EQ(ReadyColourProfile(1), DefaultColourProfile());
}

TEST_F(frmKoloryTest, EachColourButtonSetsItsOwnColourAsADecimalNumber)
{
    const auto window = open();
    using Handler = void (frmKolory::*)();
    // Each handler is paired with the one member it may change. Comparing the whole profile
    // afterwards also shows a handler that writes to a second member.
    const std::pair<Handler, QString ColourProfile::*> buttons[] = {
        {&frmKolory::cmdKolorTlaAktywnego_Click, &ColourProfile::tloaktywne},
        {&frmKolory::cmdKolorNapisuAktywnego_Click, &ColourProfile::napisyaktywne},
        {&frmKolory::cmdKolorPrzyciskuAktywnego_Click, &ColourProfile::przyciskiaktywne},
        {&frmKolory::cmdKolorEtykiety_Click, &ColourProfile::etykietyaktywne},
        {&frmKolory::cmdKolorNapisowEtykiet_Click, &ColourProfile::napisyetykietaktywne},
        {&frmKolory::cmdListaJeden_Click, &ColourProfile::listajeden},
        {&frmKolory::cmdListaDwa_Click, &ColourProfile::listadwa},
        {&frmKolory::cmdKolorTlaNieAktywnego_Click, &ColourProfile::tlonieaktywne},
        {&frmKolory::cmdKolorNapisuNieAktywnego_Click, &ColourProfile::napisynieaktywne},
    };
    // The number is red + 256 * green + 65536 * blue. For 0x12, 0x34, 0x56 that is 18 + 13312 +
    // 5636096 = 5649426. Red alone gives 255, which would be 16711680 if the order were reversed.
    const std::pair<QColor, const char*> answers[] = {
        {QColor(255, 0, 0), "255"},
        {QColor(255, 255, 255), "16777215"},
        {QColor(0, 0, 0), "0"},  // black is a colour like any other
        {QColor(0x12, 0x34, 0x56), "5649426"},
    };
    for (const auto& [handler, field] : buttons) {
        for (const auto& [answer, stored] : answers) {
            // Taken anew for each answer, since the changes add up: the dialog for white must open
            // at the red that was chosen just before.
            const ColourProfile before = window->WorkingCopy;
            responder.colours = {answer};
            (window.get()->*handler)();
            ColourProfile expected = before;
            expected.*field = QString::fromLatin1(stored);
            EXPECT_EQ(window->WorkingCopy, expected) << stored;
            // The dialog starts at the colour the element has.
            EXPECT_EQ(responder.colourAsked.back(), Colour(before.*field));
        }
        const ColourProfile before = window->WorkingCopy;
        // An invalid colour is what a cancelled colour dialog returns. It has to be told from
        // black, which is a valid answer.
        responder.colours = {QColor()};  // Cancel
        (window.get()->*handler)();
        EXPECT_EQ(window->WorkingCopy, before);
    }
    // After all these changes the program still has its old colours, as OK was not clicked.
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
}

TEST_F(frmKoloryTest, OkStoresTheColoursThenAppliesThemAndRepaintsTheOpenWindows)
{
    const QVariantMap before = setupRow();
    // A window of the program under the colour window, painted inactive.
    FormWindow below(QStringLiteral("below"));
    // The colour window paints the form named here when the colours change, so it is set before
    // that window opens.
    ColourTargetForm = &below;
    ColourInactiveForm();

    const auto window = open();
    // The profile comes first and the single colour after it, as a profile replaces all nine
    // values.
    window->optProfil_Click(2);
    responder.colours = {QColor(1, 2, 3)};
    window->cmdListaDwa_Click();
    window->cmdOk_Click();

    ColourProfile expected = ReadyColourProfile(2);
    // 1 + 256 * 2 + 65536 * 3 = 197121.
    expected.listadwa = QStringLiteral("197121");
    EXPECT_EQ(storedColours(), expected);
    EXPECT_EQ(SetupCopy.colours(), expected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(responder.messages.empty());
    // The window below is still inactive, so it shows the new inactive background.
    EXPECT_EQ(Background(&below), Colour(expected.tlonieaktywne));

    // No other column of the row changed.
    QVariantMap after = setupRow();
    // The nine colour columns are taken out, and each column that remains must be as it was before
    // the save.
    for (const char* column : {"tloaktywne", "napisyaktywne", "przyciskiaktywne", "etykietyaktywne",
                               "napisyetykietaktywne", "listajeden", "listadwa", "tlonieaktywne", "napisynieaktywne"}) {
        after.remove(QLatin1String(column));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(it.value(), before.value(it.key())) << it.key().toStdString();
}

TEST_F(frmKoloryTest, OkWithoutChangesKeepsTheTextsAsTheyAre)
{
    // Only the copy in memory is changed, while the row still holds the default colours. The texts
    // found in the row afterwards must therefore come from this save.
    SetupCopy.colours() = ReadyColourProfile(0);  // system colours, "&H8000000F" and the like
    const auto window = open();
    window->cmdOk_Click();
    EXPECT_EQ(storedColours(), ReadyColourProfile(0));
    // A system colour stays a reference to the system. Had it been turned into a decimal number on
    // its way through the window, it would no longer follow the system's colours.
    EXPECT_EQ(storedColours().tloaktywne, QStringLiteral("&H8000000F"));
}

TEST_F(frmKoloryTest, CancelLeavesEveryColourAsItWas)
{
    const QVariantMap before = setupRow();
    const auto window = open();
    // Something has to be changed first, or Cancel would have nothing to discard.
    window->optProfil_Click(3);
    window->cmdAnuluj_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
    EXPECT_EQ(setupRow(), before);
}

TEST_F(frmKoloryTest, AFailedSaveSaysSoAndTheProgramKeepsItsColours)
{
    const QVariantMap before = setupRow();
    failSetupWrites();
    const auto window = open();
    // The profile differs from the stored one, so both a partial save and a premature change of
    // the program's colours would show.
    window->optProfil_Click(5);
    window->cmdOk_Click();
    // An assertion that stops the test, because the next line reads the first message.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Not saved"));
    EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
    EXPECT_EQ(setupRow(), before);
    // The window stays open with the choice still in it, so the user can try again or cancel.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->WorkingCopy, ReadyColourProfile(5));
}

}  // namespace
}  // namespace brivna::test
