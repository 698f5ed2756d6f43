#include "tests/accounts/AccountsFixture.h"

#include "accounts/AccountsForms.h"
#include "core/data/Environment.h"
#include "core/data/SchemaUpgrade.h"
#include "core/ui/FormNames.h"

#include <QAction>
#include <QMenu>

namespace brivna::test {

AccountsResponder::AccountsResponder() : previous_(CurrentResponder()) { SetResponder(this); }

AccountsResponder::~AccountsResponder() { SetResponder(previous_); }

int AccountsResponder::modal(const QString& name, QWidget* form)
{
    shown.push_back(name);
    handOvers.push_back(HandOver);
    const auto play = plays.find(name);
    if (play != plays.end())
        return play->second(qobject_cast<QDialog*>(form));
    return Responder::modal(name, form);
}

int AccountsResponder::messageBox(const QString& text, int buttons, const QString& title, int icon)
{
    messages.push_back({text, buttons, title, icon});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return Responder::messageBox(text, buttons, title, icon);
}

QAction* AccountsResponder::popupMenu(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isVisible())
            entries << action->text();
    }
    menus.push_back(entries);
    if (menuChoices.empty())
        return nullptr;
    const QString choice = menuChoices.front();
    menuChoices.pop_front();
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->text() == choice)
            return action;
    }
    ADD_FAILURE() << "the menu has no entry " << choice.toStdString();
    return nullptr;
}

StandIns::StandIns(const QStringList& names) : names_(names)
{
    for (const QString& name : names_)
        RegisterForm(name, [] { return new QDialog; });
}

StandIns::~StandIns()
{
    for (const QString& name : names_)
        UnregisterForm(name);
}

namespace {
Environment savedEnvironment;
}

void AccountsTest::SetUp()
{
    savedEnvironment = Env;
    SetToday(today());
    HandOver = {};
    Flags = {};
    EditionLanguage = 2;
    DataFileTest::SetUp();
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    RegisterAccountsForms();
}

void AccountsTest::TearDown()
{
    UnloadAllForms();
    UnregisterForm(FormNames::frmPrzegladKont);
    UnregisterForm(FormNames::frmEdycjaKonta);
    HandOver = {};
    Flags = {};
    SetToday({});
    Env = savedEnvironment;
    DataFileTest::TearDown();
}

QString AccountsTest::kontaText(qint64 id, const char* column)
{
    return db().scalar({QStringLiteral("SELECT \"%1\" FROM konta WHERE id=?").arg(QLatin1String(column)), {id}}).toString();
}

int AccountsTest::accountCount() { return db().scalar("SELECT COUNT(*) FROM konta").toInt(); }

}  // namespace brivna::test
