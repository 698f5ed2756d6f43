// Each report window with its report of the small household, in the English
// edition with the default colour profile, and one window while it builds.
#include "core/ui/Colouring.h"
#include "reports/frmRaportTransakcji.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/Screenshot.h"

#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

using namespace brivna;

namespace {

// Compares pictures of the report windows, once for each edition that the suite is instantiated
// with. SetUp puts the default colours and the household in place, and TearDown puts the shared
// colours back. A test hands over a list of reports, and saveEachWindow prepares the inputs of
// each, creates its window and lets save build, colour and compare it.
class ReportScreens : public brivna::test::ReportFixture, public ::testing::WithParamInterface<int> {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the edition is already chosen
    // when the base class sets up.
    ReportScreens() { edition = GetParam(); }
    void SetUp() override
    {
        ReportFixture::SetUp();
        saved_ = SetupCopy.colours();
        SetupCopy.colours() = DefaultColourProfile();
        addHousehold();
    }
    void TearDown() override
    {
        SetupCopy.colours() = saved_;
        // The pointer may still name a window that the test has destroyed.
        ColourTargetForm = nullptr;
        ReportFixture::TearDown();
    }

    void save(ReportWindow& window, const QString& name)
    {
        window.BuildOnFirstShow();
        window.Form_Activate();
        brivna::test::ExpectWholeScreen(&window, name);
    }

    // The first report of each window shows it; returns how many windows were shown.
    qsizetype saveEachWindow(const std::vector<brivna::test::ReportCase>& reports)
    {
        QStringList shown;
        for (const brivna::test::ReportCase& c : reports) {
            // The inputs come first, as the window is created for the report they describe.
            c.inputs();
            const std::unique_ptr<ReportWindow> window = c.window();
            // Several reports can share a window, and the object name tells them apart. It also
            // names the picture.
            if (shown.contains(window->objectName()))
                continue;
            shown << window->objectName();
            save(*window, window->objectName());
        }
        return shown.size();
    }

private:
    ColourProfile saved_;
};

}  // namespace

TEST_P(ReportScreens, EachWindowWithItsReport) { EXPECT_EQ(saveEachWindow(householdReports()), 5); }

TEST_P(ReportScreens, EachWindowOverMonthsAndTheSummary)
{
    addHistory();
    EXPECT_EQ(saveEachWindow(overTimeReports()), 5);
}

TEST_P(ReportScreens, WhileBuilding)
{
    useMay();
    handEntriesOfPeriod();
    frmRaportTransakcji window;
    // Activated before the build, unlike in save, so that the half-built window already has its
    // colours.
    window.Form_Activate();
    bool seen = false;
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&](int value) {
        // The slot runs inside the build, at the moment the bar reaches 4, which catches the
        // window half-way.
        if (value != 4)
            return;
        seen = true;
        brivna::test::ExpectWholeScreen(&window, QStringLiteral("frmRaportTransakcji-building"));
    });
    window.BuildOnFirstShow();
    // Without this the test would pass even if the bar never reached 4 and no picture was
    // compared.
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Editions, ReportScreens, brivna::test::Editions(), brivna::test::EditionName);
