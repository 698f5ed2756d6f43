// Each report window with its report of the small household, in the English
// edition with the default colour profile, and one window while it builds.
#include "core/ui/Colouring.h"
#include "reports/frmRaportTransakcji.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/Screenshot.h"

#include <QFileInfo>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

using namespace brivna;

namespace {

class ReportScreens : public brivna::test::ReportFixture {
protected:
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
        ColourTargetForm = nullptr;
        ReportFixture::TearDown();
    }

    void save(ReportWindow& window, const QString& name)
    {
        window.BuildOnFirstShow();
        window.Form_Activate();
        EXPECT_TRUE(QFileInfo::exists(brivna::test::SaveScreenshot(&window, name))) << name.toStdString();
    }

    // The first report of each window shows it; returns how many windows were shown.
    qsizetype saveEachWindow(const std::vector<brivna::test::ReportCase>& reports)
    {
        QStringList shown;
        for (const brivna::test::ReportCase& c : reports) {
            c.inputs();
            const std::unique_ptr<ReportWindow> window = c.window();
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

TEST_F(ReportScreens, EachWindowWithItsReport) { EXPECT_EQ(saveEachWindow(householdReports()), 5); }

TEST_F(ReportScreens, EachWindowOverMonthsAndTheSummary)
{
    addHistory();
    EXPECT_EQ(saveEachWindow(overTimeReports()), 5);
}

TEST_F(ReportScreens, WhileBuilding)
{
    useMay();
    handEntriesOfPeriod();
    frmRaportTransakcji window;
    window.Form_Activate();
    QString path;
    QObject::connect(window.pbrPasek, &QProgressBar::valueChanged, &window, [&](int value) {
        if (value == 4)
            path = brivna::test::SaveScreenshot(&window, QStringLiteral("frmRaportTransakcji-building"));
    });
    window.BuildOnFirstShow();
    EXPECT_TRUE(QFileInfo::exists(path));
}
