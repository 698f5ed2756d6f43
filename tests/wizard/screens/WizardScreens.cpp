// The wizard's pages as the English edition shows them, to build/screens/:
// the welcome page, a category set chosen with its tree, the accounts and
// counterparties of a household, and the blue profile on the sample.
#include "tests/support/Screenshot.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

using WizardScreens = brivna::test::ScreensTest;

void Save(QWidget* page)
{
    const QString path = brivna::test::SaveScreenshot(page, page->objectName());
    EXPECT_TRUE(QFileInfo::exists(path)) << page->objectName().toStdString();
}

}  // namespace

TEST_F(WizardScreens, Welcome)
{
    frmKreatorWitamy page;
    Save(&page);
}

TEST_F(WizardScreens, CategorySets)
{
    frmKreatorKategorie page;
    page.optTyp1[1]->click();
    Save(&page);
}

TEST_F(WizardScreens, Accounts)
{
    addAccount(QStringLiteral("Wallet"), 1);
    addAccount(QStringLiteral("Current account"), 2);
    addAccount(QStringLiteral("Savings"), 2);
    addAccount(QStringLiteral("Visa"), 3);
    frmKreatorKonta page;
    page.FillWizardAccountTree();
    Save(&page);
}

TEST_F(WizardScreens, Counterparties)
{
    for (const auto& [name, description] :
         {std::pair{"Corner shop", "Groceries"}, std::pair{"City Power", "Electricity"}, std::pair{"Landlord", ""}}) {
        const qint64 id = addCounterparty(QString::fromUtf8(name));
        ASSERT_TRUE(db().execute({"UPDATE kontrahent SET opis=? WHERE id=?", {QString::fromUtf8(description), id}}));
    }
    frmKreatorKontrahenci page;
    Save(&page);
}

TEST_F(WizardScreens, Colours)
{
    frmKreatorKolory page;
    page.optProfil[2]->click();
    Save(&page);
}
