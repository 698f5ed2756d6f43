// The basic help page: its answers, the pictures' tool tips, and the side
// band that keeps the selection colours under every profile.
#include "core/state/ColourProfiles.h"
#include "settings/frmKreatorPomoc.h"
#include "tests/settings/SettingsFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

class frmKreatorPomocTest : public SettingsTest {};

TEST_F(frmKreatorPomocTest, AnswersAndToolTipsComeFromTheirKeys)
{
    frmKreatorPomoc window;
    const QString transaction = window.lblOdpowiedz[3]->text();
    EXPECT_TRUE(transaction.startsWith(QStringLiteral("A transaction is an income or an expense")));
    // Splitting at blank lines gives one piece more than there are blank lines, so 3 also proves
    // that the key's line breaks arrive as real ones.
    EXPECT_EQ(transaction.split(QStringLiteral("\n\n")).size(), 3);  // three paragraphs
    EXPECT_EQ(window.lblOdpowiedz[4]->text(),
              QStringLiteral("A transfer moves money between your own accounts. It does not change how much you "
                             "have, only where it is. Taking cash from a cash machine is one."));
    EXPECT_TRUE(window.lblOdpowiedz[5]->text().startsWith(QStringLiteral("A template is")));
    EXPECT_EQ(window.lblPytanie[3]->text(), QStringLiteral("What is a transaction?"));

    // Pairs of index and tip, because the pictures tested are not numbered in a row: 3 to 5 are
    // left out here.
    const std::pair<int, const char*> tips[] = {{0, "New income"},        {1, "New expense"},
                                                {2, "New transfer"},      {6, "Transfer templates"},
                                                {7, "Expense templates"}, {8, "Income templates"}};
    for (const auto& [index, tip] : tips) {
        ASSERT_NE(window.cmdMenu[std::size_t(index)], nullptr) << index;
        EXPECT_EQ(window.cmdMenu[std::size_t(index)]->toolTip(), QString::fromLatin1(tip));
    }
    // Left to right beside the templates: income, expense, transfer templates.
    EXPECT_LT(window.cmdMenu[8]->x(), window.cmdMenu[7]->x());
    EXPECT_LT(window.cmdMenu[7]->x(), window.cmdMenu[6]->x());

    // The pictures do nothing.
    window.show();
    // The window has to be shown first, or isVisible() would be false whatever the click did.
    window.cmdMenu[0]->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(frmKreatorPomocTest, TheSideBandKeepsTheSelectionColoursUnderEveryProfile)
{
    // Read before a window exists and used for each profile: the band must match the application's
    // palette, not the profile's colours.
    const QPalette system = QApplication::palette();
    for (int profile = 0; profile < ColourProfileCount; ++profile) {
        SCOPED_TRACE(profile);
        // The profile goes into SetupCopy before the window is built, so that the window finds it
        // there from its construction on.
        SetupCopy.colours() = ReadyColourProfile(profile);
        frmKreatorPomoc window;
        const QColor designedButton = window.cmdMenu[0]->palette().color(QPalette::Button);
        // Both repaints run, and activation comes last, because the final check compares the
        // window with the active background, tloaktywne. The button's colour was read before the
        // first call, so a change made by any of the three would show.
        window.Form_Activate();
        window.Form_Deactivate();
        window.Form_Activate();
        for (QLabel* band : {window.lblBoczek, window.lblBoczek1, window.lblBoczek2})
            EXPECT_EQ(band->palette().color(QPalette::Window), system.color(QPalette::Highlight));
        EXPECT_EQ(window.lblBoczek2->palette().color(QPalette::WindowText), system.color(QPalette::HighlightedText));
        EXPECT_EQ(window.cmdMenu[0]->palette().color(QPalette::Button), designedButton);
        EXPECT_EQ(window.palette().color(QPalette::Window), ColourFromText(SetupCopy.tloaktywne).value());
    }
}

}  // namespace
}  // namespace brivna::test
