#pragma once
// The wizard's pages over the window-test base in the English edition, with
// stand-ins for the account and counterparty dialogs that store a row as
// their OK would, and a script of what the user does on each visit of a page.

#include "core/data/Database.h"
#include "core/state/ColourProfiles.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/WindowTest.h"
#include "wizard/WizardForms.h"
#include "wizard/WizardPage.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <map>

namespace brivna::test {

class WizardTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        RegisterWizardForms();
        RegisterStandIns({FormNames::frmEdycjaKonta, FormNames::frmEdycjaKontrahenta});
        responder.plays[FormNames::frmEdycjaKonta] = [this](QDialog* dialog) {
            addAccount(QStringLiteral("Account %1").arg(++accountsAdded),
                       kindChosen ? kindChosen : HandOver.Picked.CurrentAccount.Kind);
            dialog->accept();
            return dialog->result();
        };
        responder.plays[FormNames::frmEdycjaKontrahenta] = [this](QDialog* dialog) {
            addCounterparty(QStringLiteral("Counterparty %1").arg(++counterpartiesAdded));
            dialog->accept();
            return dialog->result();
        };
    }

    // What the user does on the next visit of a page; a page left without a
    // closing command counts as closed by its close box.
    template <typename Page>
    void then(const QString& form, std::function<void(Page&)> visit)
    {
        visits[form].push_back([visit](QDialog* page) { visit(*static_cast<Page*>(page)); });
        responder.plays[form] = [this, form](QDialog* page) {
            auto& queue = visits[form];
            if (queue.empty()) {
                ADD_FAILURE() << "an unscripted visit of " << form.toStdString();
                page->reject();
            } else {
                auto visit = std::move(queue.front());
                queue.pop_front();
                visit(page);
            }
            return page->result();
        };
    }
    bool allVisited() const
    {
        for (const auto& [form, queue] : visits) {
            if (!queue.empty())
                return false;
        }
        return true;
    }

    qint64 count(const QString& table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
    qint64 setSize(int set)
    {
        return db().scalar({"SELECT COUNT(*) FROM kreatorkategorie WHERE typ=?", {set}}).toLongLong();
    }
    ColourProfile storedColours()
    {
        SetupRecord stored;
        ReadSetupRow(db(), stored);
        return stored.colours();
    }

    std::map<QString, std::deque<std::function<void(QDialog*)>>> visits;
    int accountsAdded = 0;
    int counterpartiesAdded = 0;
    int kindChosen = 0;  // the kind the account dialog's user picks; 0 keeps the one handed over
};

}  // namespace brivna::test
