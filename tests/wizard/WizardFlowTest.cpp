// The wizard's run as a start-up runs it: every way out of it against what
// the categories, accounts, counterparties and settings then hold; the
// finish as one change; a run the program never ended; the page's place.

#include "core/data/CoreQueries.h"
#include "core/ui/Twips.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/WizardFlow.h"
#include "wizard/frmKreatorKategorie.h"
#include "wizard/frmKreatorKolory.h"
#include "wizard/frmKreatorKonta.h"
#include "wizard/frmKreatorKontrahenci.h"
#include "wizard/frmKreatorWitamy.h"

#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using Witamy = frmKreatorWitamy;
using Kategorie = frmKreatorKategorie;
using Konta = frmKreatorKonta;
using Kontrahenci = frmKreatorKontrahenci;
using Kolory = frmKreatorKolory;

// Drives whole wizard runs against the test database. A test queues with then() what the user does
// on each visit of a page, calls RunFirstStartWizard(), and afterwards reads the tables,
// HandOver.Wizard and what the responder recorded. Next on a page returns only when the later
// steps have closed or gone back, so checks written after cmdDalej_Click() see the state on
// return. Each form has its own queue: the order of then() calls matters between visits of one
// page, not between different pages.
class WizardFlowTest : public WizardTest {
public:
    void SetUp() override
    {
        WizardTest::SetUp();
        // This answer is set directly in plays, not queued with then(), so it isn't used up and
        // serves every run in a looping test. A test that calls then<Witamy> replaces it and must
        // from then on queue one welcome visit for each run.
        responder.plays[FormNames::frmKreatorWitamy] = [](QDialog* page) {
            static_cast<Witamy*>(page)->cmdDalej_Click();
            return page->result();
        };
    }
    // Steps 2 to 4 gone through with an account and a counterparty added.
    void addBothAndGoOn()
    {
        then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
            page.cmdDodajKonto_Click(0);
            page.cmdDalej_Click();
        });
        then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) {
            page.cmdDodajKontrahenta_Click();
            page.cmdDalej_Click();
        });
    }
    void expectNothingKept()
    {
        // Four tables, because the pages store accounts and counterparties as they go while
        // categories and settings come with the finish. A way out that forgets one of them fails
        // on its own line.
        EXPECT_EQ(count(QStringLiteral("kategorie")), 0);
        EXPECT_EQ(count(QStringLiteral("konta")), 0);
        EXPECT_EQ(count(QStringLiteral("kontrahent")), 0);
        EXPECT_EQ(count(QStringLiteral("setup")), 0);
        // The mark must go with the rows. If it stayed, the next start would treat the file as
        // holding an unfinished run.
        EXPECT_FALSE(IsWizardUnderWay(db()));
        EXPECT_TRUE(IsDatabaseEmpty());  // the next start runs the wizard again
    }
};

TEST_F(WizardFlowTest, FinishKeepsTheChosenSetTheAdditionsAndTheProfile)
{
    struct Case {
        int set;
        int profile;
    };
    // Sets count from 1 and profiles from 0, so Case{1, 3} clicks optTyp1[0] and optProfil[3]. The
    // two numbers differ in every case, so a mix-up of set and profile shows.
    for (const Case c : {Case{1, 3}, Case{2, 0}, Case{4, 5}, Case{5, 1}}) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << ", profile " << c.profile);
        // The rows of the round before would make the file count as used, and the wizard would not
        // run at all. The settings row goes too, so that each round sees one made by its own
        // finish.
        ASSERT_TRUE(
            db().executeScript("DELETE FROM kategorie; DELETE FROM konta; DELETE FROM kontrahent; "
                               "DELETE FROM setup"));
        then<Kategorie>(FormNames::frmKreatorKategorie, [c](Kategorie& page) {
            page.optTyp1[c.set - 1]->click();
            page.cmdDalej_Click();
        });
        addBothAndGoOn();
        then<Kolory>(FormNames::frmKreatorKolory, [c](Kolory& page) {
            page.optProfil[c.profile]->click();
            page.cmdDalej_Click();
        });
        // No case chooses profile 2. The check after the run therefore tells a chosen profile that
        // leaked into the program's own copy from the colours expected there.
        SetupCopy.colours() = ReadyColourProfile(2);
        RunFirstStartWizard();

        // A visit too many fails inside then(); a visit that never came fails here. Both are
        // needed to pin the path through the pages.
        EXPECT_TRUE(allVisited());
        EXPECT_TRUE(HandOver.Wizard.WizardFinished);
        // Without this an empty set would pass the comparisons below as 0 equal to 0.
        EXPECT_GT(setSize(c.set), 0);
        EXPECT_EQ(count(QStringLiteral("kategorie")), setSize(c.set));
        // The count above shows that no row is extra, and this join that every row is right: same
        // code, parent, English name and description as in the chosen set. An SQL comparison with
        // NULL doesn't match, so a description lost on the way lowers the count as well.
        EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM kategorie k JOIN kreatorkategorie s ON s.typ=? AND "
                               "s.identyfikator=k.identyfikator AND s.kategoria=k.kategoria AND s.angielski=k.nazwa "
                               "AND s.opis=k.opis WHERE k.rodzaj=2",
                               {c.set}})
                      .toLongLong(),
                  setSize(c.set));
        EXPECT_EQ(count(QStringLiteral("konta")), 1);
        EXPECT_EQ(count(QStringLiteral("kontrahent")), 1);
        EXPECT_EQ(count(QStringLiteral("setup")), 1);
        // Read afresh from the file, not from SetupCopy, so it proves what was stored and not what
        // the program holds in memory.
        EXPECT_EQ(storedColours(), ReadyColourProfile(c.profile));
        // The start-up loads the settings row next; the wizard leaves the program's colours alone.
        EXPECT_EQ(SetupCopy.colours(), DefaultColourProfile());
        EXPECT_FALSE(IsWizardUnderWay(db()));
    }
}

// Finish at once: no set chosen is the empty set, no profile chosen the first.
TEST_F(WizardFlowTest, FinishWithoutChoosingStoresTheStandardColoursAndNoCategories)
{
    // No option is clicked on any page, so the run uses what the pages preselect: set 6 on step 1
    // and profile 0 on step 4.
    then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) { page.cmdDalej_Click(); });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) { page.cmdDalej_Click(); });
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) { page.cmdDalej_Click(); });
    RunFirstStartWizard();
    EXPECT_TRUE(HandOver.Wizard.WizardFinished);
    EXPECT_EQ(count(QStringLiteral("kategorie")), 0);
    EXPECT_EQ(storedColours(), ReadyColourProfile(0));
    // The literal pins the standard background itself. The comparison above would still pass if
    // ReadyColourProfile(0) changed, since both sides would change together.
    EXPECT_EQ(storedColours().tloaktywne, QStringLiteral("&H8000000F"));
    // A settings row made by the finish holds the colours only.
    EXPECT_TRUE(db().scalar("SELECT haslo IS NULL AND imie IS NULL AND notatnik IS NULL FROM setup").toBool());
    // Nothing counted: the next start offers the wizard again.
    EXPECT_TRUE(IsDatabaseEmpty());
}

TEST_F(WizardFlowTest, FinishChangesEverySettingsRowAndNothingElseInThem)
{
    // Two rows, so that a finish which updates only one row, or adds a third, is caught. The test
    // also shows that settings rows alone don't keep the wizard from running.
    ASSERT_TRUE(InsertDefaultSetupRow(db()));
    ASSERT_TRUE(InsertDefaultSetupRow(db()));
    ASSERT_TRUE(db().execute("UPDATE setup SET imie='Anna', notatnik='notes'"));
    then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) { page.cmdDalej_Click(); });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) { page.cmdDalej_Click(); });
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) {
        // The second click must win: profile 4 is expected below, not 2.
        page.optProfil[2]->click();
        page.optProfil[4]->click();
        page.cmdDalej_Click();
    });
    RunFirstStartWizard();
    EXPECT_EQ(count(QStringLiteral("setup")), 2);
    // Both rows must carry the new colours and still hold the name and notes written before the
    // run. Two colour columns stand for the whole profile here.
    EXPECT_EQ(db().scalar({"SELECT COUNT(*) FROM setup WHERE tloaktywne=? AND listadwa=? AND imie='Anna' "
                           "AND notatnik='notes'",
                           {ReadyColourProfile(4).tloaktywne, ReadyColourProfile(4).listadwa}})
                  .toLongLong(),
              2);
}

// Abort on any step, or step 1 closed otherwise: nothing stays, and the next
// start runs the wizard again.
TEST_F(WizardFlowTest, EveryOtherWayOutLeavesNothing)
{
    // The script takes the fixture as an argument because it only queues visits; the loop below
    // starts the run after it.
    struct Case {
        const char* way;
        std::function<void(WizardFlowTest&)> script;
    };
    const Case cases[] =
        {
            {"abort on step 1",
             [](WizardFlowTest& t) {
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
            page.optTyp1[0]->click();
            page.cmdPrzerwij_Click();
        });
             }},
            {"step 1 closed",
             [](WizardFlowTest& t) {
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.reject(); });
             }},
               {"abort on step 2",
                [](WizardFlowTest& t) {
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
        // The account is already in the file when the abort comes, so the abort has to delete it.
        // Merely leaving the finish undone would not be enough.
        t.then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
            page.cmdDodajKonto_Click(1);
            page.cmdPrzerwij_Click();
        });
                }},
        {"abort on step 3",
         [](WizardFlowTest& t) {
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
        // Two accounts of different kinds and a counterparty: the clean-up must cover more than
        // the last row added and more than one table.
        t.then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
            page.cmdDodajKonto_Click(0);
            page.cmdDodajKonto_Click(1);
            page.cmdDalej_Click();
        });
        t.then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) {
            page.cmdDodajKontrahenta_Click();
            page.cmdPrzerwij_Click();
        });
         }},
        {"abort on step 4",
         [](WizardFlowTest& t) {
        // The furthest point before the finish, with a set and a profile chosen and rows stored.
        // The choices must leave no trace either.
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
            page.optTyp1[0]->click();
            page.cmdDalej_Click();
        });
        t.addBothAndGoOn();
        t.then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) {
            page.optProfil[3]->click();
            page.cmdPrzerwij_Click();
        });
         }},
        {"step 2 closed, then step 1 closed",
         [](WizardFlowTest& t) {
        // Next opens step 2, which adds an account and is closed. Control then comes back into
        // this same visit, and closing step 1 ends the run, which must still remove the account
        // added on step 2.
        t.then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
            page.cmdDalej_Click();
            EXPECT_EQ(page.result(), 0);  // still open: closing step 2 went back
            page.reject();
        });
        t.then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
            page.cmdDodajKonto_Click(0);
            page.reject();
        });
         }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Closing the welcome page doesn't stop the wizard, since each case still expects its
        // visit of step 1. The visit is queued anew in each round because a run uses it up.
        then<Witamy>(FormNames::frmKreatorWitamy, [](Witamy& page) { page.reject(); });
        c.script(*this);
        RunFirstStartWizard();
        EXPECT_TRUE(allVisited());
        // Having run and having finished are separate: an aborted wizard still counts as run for
        // this start, but not as finished.
        EXPECT_TRUE(Env.FirstRunWizardRan);
        EXPECT_FALSE(HandOver.Wizard.WizardFinished);
        expectNothingKept();
        // A visit left over from a failed case would otherwise be played in the next one and
        // confuse its result.
        visits.clear();
    }
}

TEST_F(WizardFlowTest, BackThenNextKeepsWhatWasAddedAndWhatWasChosen)
{
    // One visit covers both Next clicks. Step 1 stays open beneath the later steps, so Back on
    // step 2 returns from the first click instead of showing a new page.
    then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
        page.optTyp1[0]->click();
        page.cmdDalej_Click();
        // Back on step 2 leads here again, the set still chosen.
        EXPECT_TRUE(page.optTyp1[0]->isChecked());
        EXPECT_EQ(HandOver.Wizard.WizardCategorySet, 1);
        // The set changes from 1 to 2 after coming back, and only set 2 may be stored at the
        // finish.
        page.optTyp1[1]->click();
        page.cmdDalej_Click();
    });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
        page.cmdDodajKonto_Click(0);
        page.cmdWstecz_Click();
    });
    // The second visit adds nothing. The node q1, for the account with id 1, has to come from the
    // stored row.
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
        EXPECT_NE(FindNode(page.tvwKonta, QStringLiteral("q1")), nullptr);
        page.cmdDalej_Click();
    });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) {
        page.cmdDodajKontrahenta_Click();
        page.cmdDalej_Click();
    });
    // The profile is chosen here but the page is left by Back, so the choice must outlive the
    // page. The next visit of step 4 finds profile 4 selected without a click.
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) {
        page.optProfil[2]->click();
        page.optProfil[4]->click();
        page.cmdWstecz_Click();
    });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) {
        EXPECT_EQ(page.lvwKontrahenci->topLevelItemCount(), 1);
        page.cmdDalej_Click();
    });
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) {
        EXPECT_TRUE(page.optProfil[4]->isChecked());
        EXPECT_EQ(page.WorkingCopy, ReadyColourProfile(4));
        page.cmdDalej_Click();
    });
    RunFirstStartWizard();

    EXPECT_TRUE(allVisited());
    // Step 1 appears once, as it was never closed in between, while steps 2, 3 and 4 appear twice.
    // The account and counterparty dialogs appear once each, so going back doesn't reopen them.
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmKreatorWitamy, FormNames::frmKreatorKategorie,
                                                     FormNames::frmKreatorKonta, FormNames::frmEdycjaKonta,
                                                     FormNames::frmKreatorKonta, FormNames::frmKreatorKontrahenci,
                                                     FormNames::frmEdycjaKontrahenta, FormNames::frmKreatorKolory,
                                                     FormNames::frmKreatorKontrahenci, FormNames::frmKreatorKolory}));
    EXPECT_EQ(count(QStringLiteral("kategorie")), setSize(2));
    EXPECT_EQ(count(QStringLiteral("konta")), 1);
    EXPECT_EQ(count(QStringLiteral("kontrahent")), 1);
    EXPECT_EQ(storedColours(), ReadyColourProfile(4));
}

// Step 2 to 4 closed by their close box go back a step.
TEST_F(WizardFlowTest, ALaterStepClosedOtherwiseGoesBack)
{
    // The pages come in the order 1, 2, 3, 4, 3, 2, 3, 4. The queues are per form, so these lines
    // also read in the order of the visits.
    then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) { page.cmdDalej_Click(); });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) { page.cmdDalej_Click(); });
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) { page.reject(); });
    // The second visit of step 3, reached by closing step 4. Closing it too leads to step 2, which
    // shows that going back works twice in a row.
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) { page.reject(); });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) { page.cmdDalej_Click(); });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [](Kontrahenci& page) { page.cmdDalej_Click(); });
    then<Kolory>(FormNames::frmKreatorKolory, [](Kolory& page) { page.cmdDalej_Click(); });
    RunFirstStartWizard();
    EXPECT_TRUE(allVisited());
    // A close box on a later step is no abort: the run can still end in a normal finish.
    EXPECT_TRUE(HandOver.Wizard.WizardFinished);
}

// The finish stores all it chose or nothing; the user is told and stays on
// the page, free to try again or abort.
TEST_F(WizardFlowTest, AFinishThatFailsStoresNothingAndSaysSo)
{
    // Each round blocks one of the two tables the finish writes, and neither may keep a row.
    // Whichever is written first, one of the rounds fails after the other table was filled, so the
    // finish must undo that as well.
    for (const char* refused : {"kategorie", "setup"}) {
        SCOPED_TRACE(refused);
        // In SQLite RAISE(ABORT) undoes only the statement that failed and leaves an open
        // transaction standing. The rows of earlier statements disappear only if the finish rolls
        // back itself.
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(QLatin1String(refused))));
        then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
            page.optTyp1[0]->click();
            page.cmdDalej_Click();
        });
        addBothAndGoOn();
        then<Kolory>(FormNames::frmKreatorKolory, [this](Kolory& page) {
            page.optProfil[3]->click();
            // On step 4 this is the finish. As it fails, the page stays open and the checks run
            // before the user does anything else.
            page.cmdDalej_Click();
            EXPECT_FALSE(HandOver.Wizard.WizardFinished);
            EXPECT_EQ(page.result(), 0);  // still open
            // An ASSERT, since the next lines read messages[0]. It can stand here because the
            // visit returns void.
            ASSERT_EQ(responder.messages.size(), 1u);
            EXPECT_TRUE(
                responder.messages[0].text.startsWith(QStringLiteral("The categories and colours could not be saved")));
            EXPECT_EQ(responder.messages[0].icon, 2);
            EXPECT_EQ(count(QStringLiteral("kategorie")), 0);
            EXPECT_EQ(count(QStringLiteral("setup")), 0);
            // The mark must survive the failed finish: the account and counterparty are still in
            // the file, and a program stopped now would need it to take them back.
            EXPECT_TRUE(IsWizardUnderWay(db()));
            // The user gives up.
            page.cmdPrzerwij_Click();
        });
        RunFirstStartWizard();
        EXPECT_TRUE(allVisited());
        expectNothingKept();
        // Both rounds use the same trigger name, so the next CREATE would fail if this one stayed.
        ASSERT_TRUE(db().execute("DROP TRIGGER refuse"));
        // The next round expects exactly one message again.
        responder.clear();
    }
}

TEST_F(WizardFlowTest, ASecondTryAfterAFailedFinishStoresEverything)
{
    // Only the settings row is refused, so the first try has the categories to undo as well.
    ASSERT_TRUE(db().execute("CREATE TRIGGER refuse BEFORE INSERT ON setup BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) {
        page.optTyp1[4]->click();
        page.cmdDalej_Click();
    });
    addBothAndGoOn();
    then<Kolory>(FormNames::frmKreatorKolory, [this](Kolory& page) {
        page.cmdDalej_Click();
        // Dropped between the two clicks, inside the visit: the first finish must meet the trigger
        // and the second must not.
        ASSERT_TRUE(db().execute("DROP TRIGGER refuse"));
        page.cmdDalej_Click();
    });
    RunFirstStartWizard();
    EXPECT_TRUE(HandOver.Wizard.WizardFinished);
    // Exactly one copy of set 5. Categories left behind by the failed try would raise this count.
    EXPECT_EQ(count(QStringLiteral("kategorie")), setSize(5));
    EXPECT_EQ(count(QStringLiteral("konta")), 1);
    EXPECT_EQ(storedColours(), ReadyColourProfile(0));
}

// The program stops while the wizard runs: what its pages stored stays in the
// file with the wizard's mark, and the next start takes it back and runs the
// wizard again.
TEST_F(WizardFlowTest, ARunThatNeverEndedIsTakenBackAtTheNextStart)
{
    {
        // The page is built directly, without RunFirstStartWizard(). Its construction leaves the
        // mark in the file, and its destruction doesn't remove it, as in a program that stops in
        // mid-run.
        Kategorie step1;  // loaded as the run begins
        EXPECT_TRUE(IsWizardUnderWay(db()));
        addAccount(QStringLiteral("Cash"), 1);
        addCounterparty(QStringLiteral("Shop"));
    }  // gone without its starter: the program stopped here
    // The file is no longer empty, so it is the mark that brings the wizard back at the next
    // start.
    ASSERT_FALSE(IsDatabaseEmpty());

    // Starts at -1, so that a visit that never took place can't pass for a count of 0.
    qint64 accountsWhenOffered = -1;
    then<Kategorie>(FormNames::frmKreatorKategorie, [&](Kategorie& page) {
        // Counted before the abort, which clears the tables too. The old rows must be gone by the
        // time step 1 is offered, not only at the end.
        accountsWhenOffered = count(QStringLiteral("konta")) + count(QStringLiteral("kontrahent"));
        page.cmdPrzerwij_Click();
    });
    RunFirstStartWizard();
    EXPECT_TRUE(Env.FirstRunWizardRan);
    EXPECT_TRUE(allVisited());
    EXPECT_EQ(accountsWhenOffered, 0);
    expectNothingKept();
}

// An abort whose take-back fails leaves the run's account and its mark in the
// file; the user then works with the file. A mark beside anything a run cannot
// store before its finish is stale: the next start keeps every row.
TEST_F(WizardFlowTest, AMarkLeftBesideLaterWorkCostsNothingAtTheNextStart)
{
    // The store step gets the account's id at run time, because the account is made by the
    // interrupted wizard in each round.
    struct Case {
        const char* work;
        std::function<void(qint64 account)> store;
    };
    const Case cases[] =
        {
            {"a category", [this](qint64) { addCategory(2, QStringLiteral("a"), QStringLiteral("Food")); }},
            {"an entry", [this](qint64 account) { addEntry("transakcje", QDate(2024, 5, 17), 2, 12.5, account); }},
            {"a planned transfer",
             [this](qint64 account) {
        // This case adds a second account of its own, so the number of accounts to be kept is 2
        // here and 1 in the other cases.
        addTransfer("zaplanowanewewnetrzne", QDate(2024, 5, 17), 30, account, addAccount(QStringLiteral("Bank"), 2));
             }},
            {"a template",
             [this](qint64) { ASSERT_TRUE(db().execute("INSERT INTO szablony (rodzaj, nazwa) VALUES (2, 'Rent')")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        ASSERT_TRUE(
            db().executeScript("DELETE FROM kategorie; DELETE FROM konta; DELETE FROM kontrahent; "
                               "DELETE FROM transakcje; DELETE FROM zaplanowanewewnetrzne; DELETE FROM szablony"));
        // Created after the emptying above, which deletes from konta itself. It makes the abort's
        // take-back fail, so the account and the mark stay.
        ASSERT_TRUE(
            db().execute("CREATE TRIGGER refuse BEFORE DELETE ON konta BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        then<Kategorie>(FormNames::frmKreatorKategorie, [](Kategorie& page) { page.cmdDalej_Click(); });
        then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
            page.cmdDodajKonto_Click(0);
            page.cmdPrzerwij_Click();
        });
        responder.clear();
        RunFirstStartWizard();
        // Dropped before the second start, so that the account survives because the start decides
        // to keep it and not because its deletion is refused.
        ASSERT_TRUE(db().execute("DROP TRIGGER refuse"));
        // The failed clean-up is not passed over in silence.
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].text,
                  QStringLiteral("The accounts and counterparties added in the unfinished wizard could not be removed. "
                                 "Check them in the Accounts and Counterparties windows."));
        // The starting point the rest relies on: the account and the mark are both still there.
        // Otherwise the second start would have nothing to decide.
        ASSERT_EQ(count(QStringLiteral("konta")), 1);
        ASSERT_TRUE(IsWizardUnderWay(db()));

        const qint64 account = db().scalar("SELECT id FROM konta").toLongLong();
        // A counterparty is something a run can store before its finish, so on its own it would be
        // taken back with the account. It must survive because of the case's other row.
        addCounterparty(QStringLiteral("Shop"));
        c.store(account);
        const qint64 accounts = count(QStringLiteral("konta"));

        responder.clear();
        RunFirstStartWizard();
        // The wizard did run earlier in this round, so the second start has to report afresh that
        // it did not.
        EXPECT_FALSE(Env.FirstRunWizardRan);
        EXPECT_TRUE(responder.shown.empty());
        EXPECT_EQ(count(QStringLiteral("konta")), accounts);
        EXPECT_EQ(count(QStringLiteral("kontrahent")), 1);
        // The stale mark goes: emptying the file later cannot make it count again.
        EXPECT_FALSE(IsWizardUnderWay(db()));
        visits.clear();
    }
}

TEST_F(WizardFlowTest, AFileWithDataAndNoMarkRunsNoWizard)
{
    // The same kind of row that is taken back when a mark stands beside it. Without the mark it is
    // the user's own and keeps the wizard away.
    addAccount(QStringLiteral("Cash"), 1);
    RunFirstStartWizard();
    EXPECT_FALSE(Env.FirstRunWizardRan);
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_EQ(count(QStringLiteral("konta")), 1);
}

// Each page opens where the user left the one before it.
TEST_F(WizardFlowTest, ThePagesKeepOnePlace)
{
    QPoint seenOnStep3;
    QPoint seenOnStep1AfterBack;
    // The place passes from page to page: step 2 opens at (150, 90) and moves to (200, 120), step
    // 3 opens there and moves to (240, 160). Two Backs must carry that last place to step 1, which
    // was open all along.
    then<Kategorie>(FormNames::frmKreatorKategorie, [&](Kategorie& page) {
        page.move(150, 90);
        page.cmdDalej_Click();
        seenOnStep1AfterBack = page.pos();
        page.cmdPrzerwij_Click();
    });
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) {
        EXPECT_EQ(page.pos(), QPoint(150, 90));
        page.move(200, 120);
        page.cmdDalej_Click();
    });
    then<Kontrahenci>(FormNames::frmKreatorKontrahenci, [&](Kontrahenci& page) {
        seenOnStep3 = page.pos();
        page.move(240, 160);
        page.cmdWstecz_Click();
    });
    // The second visit of step 2 moves nothing, so it must take over step 3's place and pass it on
    // unchanged.
    then<Konta>(FormNames::frmKreatorKonta, [](Konta& page) { page.cmdWstecz_Click(); });
    RunFirstStartWizard();
    EXPECT_TRUE(allVisited());
    EXPECT_EQ(seenOnStep3, QPoint(200, 120));
    EXPECT_EQ(seenOnStep1AfterBack, QPoint(240, 160));
    // The shared place is kept in twips, not pixels, hence the conversion of the last position.
    EXPECT_EQ(HandOver.Wizard.WizardLeft, Twips(240));
    EXPECT_EQ(HandOver.Wizard.WizardTop, Twips(160));
}

}  // namespace
}  // namespace brivna::test
