// The wizard's pages as the English edition shows them, to build/screens/:
// the welcome page, a category set chosen with its tree, the accounts and
// counterparties of a household, and the blue profile on the sample.
#include "tests/support/Screenshot.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

using WizardScreens = brivna::test::EditionScreensTest;

void Save(QWidget* page) { brivna::test::ExpectWholeScreen(page, page->objectName()); }

}  // namespace

TEST_P(WizardScreens, Welcome)
{
    frmKreatorWitamy page;
    Save(&page);
}

TEST_P(WizardScreens, CategorySets)
{
    frmKreatorKategorie page;
    page.optTyp1[1]->click();
    Save(&page);
}

TEST_P(WizardScreens, Accounts)
{
    addAccount(QStringLiteral("Wallet"), 1);
    addAccount(QStringLiteral("Current account"), 2);
    addAccount(QStringLiteral("Savings"), 2);
    addAccount(QStringLiteral("Visa"), 3);
    frmKreatorKonta page;
    page.FillWizardAccountTree();
    Save(&page);
}

TEST_P(WizardScreens, Counterparties)
{
    for (const auto& [name, description] :
         {std::pair{"Corner shop", "Groceries"}, std::pair{"City Power", "Electricity"}, std::pair{"Landlord", ""}}) {
        const qint64 id = addCounterparty(QString::fromUtf8(name));
        ASSERT_TRUE(db().execute({"UPDATE kontrahent SET opis=? WHERE id=?", {QString::fromUtf8(description), id}}));
    }
    frmKreatorKontrahenci page;
    Save(&page);
}

TEST_P(WizardScreens, Colours)
{
    frmKreatorKolory page;
    page.optProfil[2]->click();
    Save(&page);
}

INSTANTIATE_TEST_SUITE_P(Editions, WizardScreens, brivna::test::Editions(), brivna::test::EditionName);
