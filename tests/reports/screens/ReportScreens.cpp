// Each report window with its report of the small household, in the English
// edition with the default colour profile, and one window while it builds.
#include "reports/frmRaport.h"
#include "reports/frmRaportKategorii.h"
#include "reports/frmRaportKontrahenta.h"
#include "reports/frmRaportTransakcji.h"
#include "reports/frmRaportTransakcjiWewnetrznych.h"

#include "core/state/PeriodFilter.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/Screenshot.h"

#include <QFileInfo>
#include <QProgressBar>

#include <gtest/gtest.h>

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
        useMay();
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

private:
    ColourProfile saved_;
};

}  // namespace

TEST_F(ReportScreens, Accounts)
{
    ReportState.AccountsMode = QStringLiteral("R");
    ReportState.Detailed = false;
    frmRaport window;
    save(window, FormNames::frmRaport);
}

TEST_F(ReportScreens, Transactions)
{
    ReportState.ReportSql = entryListStatement(PeriodFilter.Where);
    frmRaportTransakcji window;
    save(window, FormNames::frmRaportTransakcji);
}

TEST_F(ReportScreens, Transfers)
{
    PeriodFilter = BuildPeriodFilter(PeriodAll);
    ReportState.ReportSql = transferListStatement(PeriodFilter.Where);
    frmRaportTransakcjiWewnetrznych window;
    save(window, FormNames::frmRaportTransakcjiWewnetrznych);
}

TEST_F(ReportScreens, Categories)
{
    CurrentCategory.Code = QStringLiteral("Root");
    CurrentCategory.Kind = 2;
    ReportState.Detailed = true;
    frmRaportKategorii window;
    save(window, FormNames::frmRaportKategorii);
}

TEST_F(ReportScreens, Counterparties)
{
    CurrentCounterparty.Id = 0;
    ReportState.Detailed = false;
    frmRaportKontrahenta window;
    save(window, FormNames::frmRaportKontrahenta);
}

TEST_F(ReportScreens, WhileBuilding)
{
    ReportState.ReportSql = entryListStatement(PeriodFilter.Where);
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
