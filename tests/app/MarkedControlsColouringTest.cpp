// The window painting over the real windows: the buttons each window marks
// to keep their designed face (the calculator and clear buttons beside the
// boxes, the receipt's line buttons, the browsers' toolbars, the calculators'
// close button) stay as designed while the window is active and while it is
// inactive; every other button takes the profile's colours. The notepad's
// caption of the main window is a plain label on the window's background.

#include "core/ui/Colouring.h"
#include "tests/app/ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

namespace brivna::test {
namespace {

QString Stored(const QColor& c) { return QString::number(c.red() + 256 * c.green() + 65536 * c.blue()); }

QColor Face(const QWidget* button) { return button->palette().color(QPalette::Active, QPalette::Button); }

QStringList ButtonArray(const char* name, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
    return names;
}

class MarkedControlsColouringTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetupCopy.tloaktywne = Stored(windowActive);
        SetupCopy.przyciskiaktywne = Stored(buttonActive);
        SetupCopy.etykietyaktywne = Stored(labelActive);
        SetupCopy.tlonieaktywne = Stored(inactive);
    }
    void TearDown() override
    {
        ColourTargetForm = nullptr;
        ProgramTest::TearDown();
    }

    const QColor windowActive{200, 10, 10}, buttonActive{10, 10, 200}, labelActive{200, 200, 10},
        inactive{100, 100, 100};
};

TEST_F(MarkedControlsColouringTest, ButtonsMarkedToKeepTheirFaceKeepItInBothStates)
{
    // A new expense or transfer, the browsers managing the expense categories.
    HandOver.Editor.ListSource = ListSources::Done;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Picked.CurrentCategory.Kind = 2;
    const struct {
        const char* form;
        QStringList kept;
        const char* painted;  // an unmarked button of the same window
    } cases[] = {
        {"frmEdycjaTransakcji", {"cmdKalkulator"}, "cmdOk"},
        {"frmEdycjaTransakcjiWewnetrznej", {"cmdKalkulator"}, "cmdOk"},
        {"frmLimitDlaKategorii", {"cmdKalkulator"}, "cmdOk"},
        {"frmEdycjaKonta", {"cmdKalkulatorWn", "cmdKalkulatorMa", "cmdKalkulatorLimit"}, "cmdOk"},
        {"frmEdycjaPrzelewu",
         {"cmdKalkulator", "cmdWytnijPrzelew", "cmdWytnijNadawce", "cmdWytnijOdbiorce"},
         "cmdAnuluj"},
        {"frmParagon", ButtonArray("cmdKalkulator", 10) + ButtonArray("cmdKasuj", 10), "cmdOk"},
        {"frmPrzegladKont", ButtonArray("cmdMenu", 8), "cmdAnuluj"},
        {"frmPrzegladKategorii", ButtonArray("cmdMenu", 8), "cmdAnuluj"},
        {"frmPrzegladKontrahentow", ButtonArray("cmdMenu", 8), "cmdAnuluj"},
        {"frmKalkulator", {"cmdZamknij"}, "cmdC"},
        {"frmKalkulatorCaly", {"cmdZamknij"}, "cmdC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QWidget* window = FormAs<QWidget>(QLatin1String(c.form));
        ASSERT_NE(window, nullptr);
        auto* painted = window->findChild<QAbstractButton*>(QLatin1String(c.painted));
        ASSERT_NE(painted, nullptr);
        std::vector<std::pair<QAbstractButton*, QColor>> kept;
        for (const QString& name : c.kept) {
            auto* button = window->findChild<QAbstractButton*>(name);
            ASSERT_NE(button, nullptr) << name.toStdString();
            kept.emplace_back(button, Face(button));
        }

        ColourTargetForm = window;
        ColourActiveForm();
        EXPECT_EQ(Face(painted), buttonActive);
        for (const auto& [button, designed] : kept)
            EXPECT_EQ(Face(button), designed) << "active " << button->objectName().toStdString();
        ColourInactiveForm();
        EXPECT_EQ(Face(painted), inactive);
        for (const auto& [button, designed] : kept)
            EXPECT_EQ(Face(button), designed) << "inactive " << button->objectName().toStdString();
        ColourTargetForm = nullptr;
        UnloadForm(QLatin1String(c.form));
    }
}

TEST_F(MarkedControlsColouringTest, TheNotepadsCaptionIsAPlainLabelOfTheMainWindow)
{
    frmMain* main = loadMainWindow();
    ASSERT_NE(main, nullptr);
    auto* notepad = main->findChild<QLabel*>(QStringLiteral("lblNotatki"));
    auto* nameDays = main->findChild<QLabel*>(QStringLiteral("lblImieniny"));
    ASSERT_NE(notepad, nullptr);
    ASSERT_NE(nameDays, nullptr);
    ColourTargetForm = main;
    ColourActiveForm();
    EXPECT_EQ(notepad->palette().color(QPalette::Active, QPalette::Window), windowActive);
    EXPECT_EQ(nameDays->palette().color(QPalette::Active, QPalette::Window), labelActive);
    ColourInactiveForm();
    EXPECT_EQ(notepad->palette().color(QPalette::Active, QPalette::Window), inactive);
}

}  // namespace
}  // namespace brivna::test
