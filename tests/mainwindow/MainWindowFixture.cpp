#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/MainWindowForms.h"
#include "core/data/SchemaUpgrade.h"
#include "core/state/Setup.h"

#include <QDialog>

namespace brivna::test {

HandOver HandOver::Now()
{
    HandOver h;
    h.listSource = ListSource;
    h.editRecordId = EditRecordId;
    h.editTransferId = EditTransferId;
    h.editListIndex = EditListIndex;
    h.editRecordType = EditRecordType;
    h.category = CurrentCategory;
    h.accountId = CurrentAccount.Id;
    h.counterpartyId = CurrentCounterparty.Id;
    h.templateId = CurrentTemplate.Id;
    h.templateKind = CurrentTemplate.Kind;
    h.browserMode = BrowserMode;
    h.templateListMode = TemplateListMode;
    h.detailsPanelOpen = DetailsPanelOpen;
    h.childTop = ChildWindowTop;
    h.childLeft = ChildWindowLeft;
    h.periodKind = PeriodKind;
    h.periodFilter = PeriodFilter;
    h.transactionFilter = TransactionFilter;
    h.transferFilter = TransferFilter;
    h.reportSql = ReportState.ReportSql;
    h.accountsMode = ReportState.AccountsMode;
    h.slipCounterpartyId = TransferSlip.CounterpartyId;
    h.slipScheduledId = TransferSlip.ScheduledId;
    h.calculator = Calculator;
    h.wizardCategorySet = WizardCategorySet;
    h.wizardColourProfile = WizardColourProfile;
    h.wizardFinished = WizardFinished;
    return h;
}

int RecordingResponder::modal(const QString& name, QWidget* form)
{
    shown.push_back(name);
    handOvers.push_back(HandOver::Now());
    if (auto it = plays.find(name); it != plays.end())
        it->second();
    return Responder::modal(name, form);
}

int RecordingResponder::messageBox(const QString& text, int buttons, const QString& title, int icon)
{
    messages.push_back({text, buttons, title, icon});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return Responder::messageBox(text, buttons, title, icon);
}

QStringList OpenedForms()
{
    return {QStringLiteral("frmEdycjaTransakcji"),        QStringLiteral("frmEdycjaTransakcjiWewnetrznej"),
            QStringLiteral("frmParagon"),                 QStringLiteral("frmKalendarz"),
            QStringLiteral("frmSzablonyZewnetrzne"),      QStringLiteral("frmSzablonyWewnetrzne"),
            QStringLiteral("frmPrzegladKategorii"),       QStringLiteral("frmPrzegladKont"),
            QStringLiteral("frmPrzegladKontrahentow"),    QStringLiteral("frmKategorieOszczednosci"),
            QStringLiteral("frmEdycjaPrzelewu"),          QStringLiteral("frmRaportTransakcji"),
            QStringLiteral("frmRaportTransakcjiWewnetrznych"), QStringLiteral("frmRaport"),
            QStringLiteral("frmRaportKontaWCzasie"),      QStringLiteral("frmRaportKategorii"),
            QStringLiteral("frmRaportKategorieWCzasie"),  QStringLiteral("frmRaportKontrahenta"),
            QStringLiteral("frmRaportKontrahentaWCzasie"), QStringLiteral("frmUstawienia"),
            QStringLiteral("frmKolory"),                  QStringLiteral("frmKonfiguracja"),
            QStringLiteral("frmZmianaDaty"),              QStringLiteral("frmKreatorPomoc"),
            QStringLiteral("frmUstawieniaInternetowe"),   QStringLiteral("frmZadajPytanie"),
            QStringLiteral("frmOProgramie"),              QStringLiteral("frmKalkulatorCaly"),
            QStringLiteral("frmPrzegladTransakcji"),      QStringLiteral("frmKreatorKategorie")};
}

void MainWindowTest::SetUp()
{
    DataFileTest::SetUp();
    EditionLanguage = 2;
    ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
    LoadSetup();
    RegisterMainWindowForms();
    for (const QString& name : OpenedForms())
        RegisterForm(name, [] { return new QDialog; });
    SetResponder(&responder);
}

void MainWindowTest::TearDown()
{
    UnloadAllForms();
    SetResponder(nullptr);
    // The real windows of this folder take their names back from the stand-ins.
    RegisterMainWindowForms();
    EditionLanguage = 2;
    DataFileTest::TearDown();
}

frmMain* MainWindowTest::load()
{
    window = FormAs<frmMain>(QStringLiteral("frmMain"));
    return window;
}

QString MainWindowTest::storedNotepad()
{
    ConnectDatabase();
    return SharedDatabase()->scalar("SELECT notatnik FROM setup").toString();
}

}  // namespace brivna::test
