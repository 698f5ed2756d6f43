// The account browser: the tree, the limit indicator and period figures, the
// search, the details toggle, the context menu, new/edit/delete, the pick,
// Close and the close box, and the drill-downs' hand-over.
#include "accounts/frmPrzegladKont.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/PeriodFilter.h"
#include "core/ui/FormNames.h"
#include "core/ui/Twips.h"
#include "tests/accounts/AccountsFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Drives the account browser over accounts and entries written straight to the database. Nodes are
// found by key: Root, r1 to r6 for the kinds, q and the id for an account. Selecting a node writes
// it into HandOver, from which the dialogs, lists and reports take their scope. The responder
// plays the windows opened on the way and keeps the messages, the menus and a copy of HandOver for
// each window shown.
class AccountBrowserTest : public AccountsTest {
protected:
    // Mode and panel state are set before the form is fetched, because the browser takes them over
    // when it opens. CurrentAccount is left alone, so a test that wants a node preselected sets
    // its Id beforehand.
    frmPrzegladKont* open(BrowserModes mode = BrowserModes::Manage, int panel = 1)
    {
        HandOver.Browser.BrowserMode = mode;
        HandOver.Browser.DetailsPanelOpen = panel;
        return FormAs<frmPrzegladKont>(FormNames::frmPrzegladKont);
    }
    // Selects a node as a click does.
    static void click(frmPrzegladKont* window, const QString& key)
    {
        QTreeWidgetItem* node = window->tvwKonta->nodeByKey(key);
        // ASSERT_NE needs a function that returns void. It ends this helper and not the test, so
        // the checks after a missing key still run, on the former selection.
        ASSERT_NE(node, nullptr) << key.toStdString();
        // Changing the current item sets off the browser's reaction to a selection, so callers can
        // check HandOver and the labels right away.
        window->tvwKonta->setCurrentItem(node);
    }
    static QString q(qint64 id) { return QStringLiteral("q%1").arg(id); }
    // Index of the first limit picture that is not hidden, or -1 when all three are.
    static int shownIndicator(frmPrzegladKont* window)
    {
        for (int i = 0; i < 3; ++i) {
            // isHidden is asked and not isVisible, since these tests mostly leave the window off
            // the screen, where isVisible is false for every child.
            if (!window->imgLimit[std::size_t(i)]->isHidden())
                return i;
        }
        return -1;
    }
};

TEST_F(AccountBrowserTest, TreeHoldsRootTheSixKindsAndTheAccountsByKindThenIdAndSelectsTheCurrentOne)
{
    // The ids run 1, 2, 3 in the order of adding, while kind and name would each sort differently.
    // Zeta before Alpha in the result shows that the id decides within a kind, not the name.
    const qint64 b1 = addAccount(QStringLiteral("Zeta bank"), 2);
    const qint64 c1 = addAccount(QStringLiteral("Wallet"), 1);
    const qint64 b2 = addAccount(QStringLiteral("Alpha bank"), 2);
    // No node exists for kind 9, so this account must be missing from the keys below.
    addAccount(QStringLiteral("Strange"), 9);
    HandOver.Picked.CurrentAccount.Id = b2;
    frmPrzegladKont* window = open();

    QStringList keys;
    // Nodes are numbered from 1 in the order they were added, not as the tree displays them: Root,
    // the six kinds, then the accounts. That makes node 3 the kind r2.
    for (int i = 1; i <= window->tvwKonta->nodeCount(); ++i)
        keys << BrowserTree::key(window->tvwKonta->node(i));
    EXPECT_EQ(keys, (QStringList{"Root", "r1", "r2", "r3", "r4", "r5", "r6", q(c1), q(b1), q(b2)}));
    EXPECT_EQ(window->tvwKonta->node(3)->text(0), QStringLiteral("Bank accounts"));
    EXPECT_EQ(window->tvwKonta->nodeByKey(q(b2))->parent(), window->tvwKonta->nodeByKey(QStringLiteral("r2")));
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(b2));
    EXPECT_TRUE(window->tvwKonta->nodeByKey(QStringLiteral("r2"))->isExpanded());
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Name, QStringLiteral("Alpha bank"));
    UnloadForm(FormNames::frmPrzegladKont);

    // Neither 0 nor an id without an account can be selected, so both fall back to Root.
    for (const qint64 id : {qint64(0), qint64(999)}) {
        HandOver.Picked.CurrentAccount.Id = id;
        EXPECT_EQ(open()->tvwKonta->selectedKey(), QStringLiteral("Root"));
        UnloadForm(FormNames::frmPrzegladKont);
    }
}

TEST_F(AccountBrowserTest, LimitIndicatorComparesTheBalanceWithTheLimitToTheCent)
{
    // indicator is the index of the picture that must show, and textKey names the text put before
    // the balance.
    struct Case {
        const char* name;
        double opening, debt, limit;
        int indicator;
        const char* textKey;
    };
    // The balance is opening less debt. At -500 with a limit of 500 the limit is just reached and
    // picture 1 shows; at -500.01 it is passed and picture 2 shows. With a limit of 0 a single
    // cent of debt is already over.
    const Case cases[] = {
        {"zero", 0, 0, 0, 0, "frmPrzegladKont59"},
        {"in credit", 10, 0, 0, 0, "frmPrzegladKont59"},
        {"at the limit", 0, 500, 500, 1, "frmPrzegladKont60"},
        {"a cent over", 0, 500.01, 500, 2, "frmPrzegladKont61"},
        {"no limit", 0, 0.01, 0, 2, "frmPrzegladKont61"},
    };
    for (const Case& c : cases)
        addAccount(QString::fromLatin1(c.name), 2, c.opening, c.debt, c.limit);
    // Opened with the details panel closed, since the limit part is kept up to date without it.
    frmPrzegladKont* window = open(BrowserModes::Manage, 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Ids start at 1 in the empty table, so case i became account i + 1.
        click(window, q(i + 1));
        EXPECT_FALSE(window->fraLimityMain->isHidden());
        EXPECT_EQ(shownIndicator(window), c.indicator);
        EXPECT_EQ(window->lblMainSaldo->text(),
                  GetText(QString::fromLatin1(c.textKey)) + u' ' + FormatAmount(c.opening - c.debt));
        EXPECT_EQ(window->lblMainLimit->text(), QStringLiteral("Overdraft limit: ") + FormatAmount(c.limit));
        EXPECT_EQ(HandOver.Picked.CurrentAccount.Balance, c.opening - c.debt);
    }
}

TEST_F(AccountBrowserTest, LimitWithDecimalsDecidesTheSameUnderADecimalComma)
{
    ScopedLocale polish{QLocale(QLocale::Polish, QLocale::Poland)};
    // Debt 100.25 against limit 100.5 is within the limit. Were the decimals of the limit lost on
    // the way through text, 100.25 would stand against 100 and picture 2 would show instead of 1.
    const qint64 id = addAccount(QStringLiteral("Card"), 3, 0, 100.25, 100.5);
    frmPrzegladKont* window = open(BrowserModes::Manage, 0);
    click(window, q(id));
    EXPECT_EQ(shownIndicator(window), 1);
    EXPECT_TRUE(window->lblMainLimit->text().endsWith(QStringLiteral("100,50")));
}

TEST_F(AccountBrowserTest, RootAndKindsHideTheLimitAndKeepTheLastAccountsBalance)
{
    const qint64 id = addAccount(QStringLiteral("Bank"), 2, 300);
    frmPrzegladKont* window = open(BrowserModes::Manage, 0);
    click(window, q(id));
    // AccountsMode tells the reports the scope: q for an account, whose id is in CurrentAccount, r
    // and the number for a kind, R for Root.
    EXPECT_EQ(HandOver.Report.ReportState.AccountsMode, QStringLiteral("q"));
    click(window, QStringLiteral("r2"));
    EXPECT_TRUE(window->fraLimityMain->isHidden());
    // On a kind node Id holds the kind's number. The bank account itself has id 1, so the 2 can
    // only be the kind.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 2);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Name, QStringLiteral("Bank accounts"));
    // The 300 is left from the account selected before; a kind node replaces Id and Name but not
    // Balance.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Balance, 300);
    EXPECT_EQ(HandOver.Report.ReportState.AccountsMode, QStringLiteral("r2"));
    click(window, QStringLiteral("Root"));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 0);
    EXPECT_EQ(HandOver.Report.ReportState.AccountsMode, QStringLiteral("R"));
}

TEST_F(AccountBrowserTest, PeriodFiguresFillTheLabelsAndThePerCentKeepsTheStartsSign)
{
    // Owes 200 at the start of May and pays 100 back in May.
    const qint64 loan = addAccount(QStringLiteral("Loan"), 5, 0, 200, 0, QDate(2024, 1, 1));
    addEntry("transakcje", QDate(2024, 5, 2), 1, 100, loan);
    HandOver.Picked.CurrentAccount.Id = loan;
    // With today pinned to 2024-05-15 the month is May, so the entry of May 2 falls inside the
    // period.
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    frmPrzegladKont* window = open();
    EXPECT_EQ(window->lblPoczatek->text(), FormatAmount(-200));
    EXPECT_EQ(window->lblBZ->text(), FormatAmount(-100));
    EXPECT_EQ(window->lblZmiana->text(), FormatAmount(100));
    // The change of 100 is divided by the start of -200, sign included, which gives -50 % although
    // the debt shrank.
    EXPECT_EQ(window->lblProcent->text(), FormatAmount(-50) + QStringLiteral(" %"));
    EXPECT_EQ(window->lblPrzychody->text(), FormatAmount(100));
    EXPECT_EQ(window->lblBO->text(), FormatAmount(-200));
    EXPECT_EQ(window->lblOkres->text(), HandOver.Period.PeriodFilter.Text);
    EXPECT_EQ(window->lblKiedy->text(), HandOver.Period.PeriodFilter.WhenText);
    // The button's index is the number of the period kind, 3 for Month; the one in force is bold.
    EXPECT_TRUE(window->cmdFiltr[3]->font().bold());
    EXPECT_FALSE(window->cmdFiltr[0]->font().bold());

    // All time: nothing lies before, so the change from zero is 100 %.
    window->cmdFiltr_Click(PeriodKinds::All);
    // Even the opening debt counts as part of the period here, which leaves a start of 0 that
    // cannot be divided by.
    EXPECT_EQ(window->lblPoczatek->text(), FormatAmount(0));
    EXPECT_EQ(window->lblProcent->text(), FormatAmount(100) + QStringLiteral(" %"));
    // Kind 1 has no accounts, so start and change are both zero. That case gives 0 %, not the 100
    // % of a change from zero.
    click(window, QStringLiteral("r1"));
    EXPECT_EQ(window->lblProcent->text(), FormatAmount(0) + QStringLiteral(" %"));
}

// The period figures are skipped while the panel is closed and caught up when it opens, while the
// limit part follows the selection at once.
TEST_F(AccountBrowserTest, WithThePanelClosedOnlyTheLimitIsRefreshed)
{
    const qint64 a = addAccount(QStringLiteral("A"), 1, 10);
    const qint64 b = addAccount(QStringLiteral("B"), 1, 20);
    HandOver.Picked.CurrentAccount.Id = a;
    frmPrzegladKont* window = open(BrowserModes::Manage, 1);
    EXPECT_EQ(window->lblBZ->text(), FormatAmount(10));
    // Opened with the panel showing, so this first press closes it and the second one below opens
    // it again.
    window->cmdSzczegoly_Click();
    click(window, q(b));
    EXPECT_EQ(window->lblMainSaldo->text(), QStringLiteral("Balance: ") + FormatAmount(20));
    // Still the 10 of account A, although B is selected: the label sits in the closed panel and
    // was not refreshed.
    EXPECT_EQ(window->lblBZ->text(), FormatAmount(10));
    window->cmdSzczegoly_Click();
    EXPECT_EQ(window->lblBZ->text(), FormatAmount(20));
}

// ---- Search -----------------------------------------------------------------------

TEST_F(AccountBrowserTest, SearchSelectsTheFirstMatchAndNextWalksOnAndStartsOver)
{
    addAccount(QStringLiteral("Abc"), 1);
    addAccount(QStringLiteral("Xab"), 2);
    addAccount(QStringLiteral("Zzz"), 3);
    frmPrzegladKont* window = open();
    // Setting the text starts the search by itself. The match may lie anywhere in the name and
    // ignores letter case, so ab finds Abc and Xab, and Next appears because there is a second
    // match.
    window->txtKlucz->setText(QStringLiteral("ab"));
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(1));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 1);
    EXPECT_FALSE(window->cmdNastepny->isHidden());
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(2));
    // Zzz follows the last match: one press finds nothing, the next starts over.
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(2));
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(1));

    // Letter case is ignored; a single match hides Next.
    window->txtKlucz->setText(QStringLiteral("XAB"));
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(2));
    EXPECT_TRUE(window->cmdNastepny->isHidden());

    // Blank or unmatched texts hide Next and keep the selection; kind names are never searched.
    for (const char* text : {"   ", "", "Cash", " ab"}) {
        SCOPED_TRACE(text);
        // The blank in front of ab is part of the text searched for. No account name contains it,
        // although ab alone matches two of them.
        window->txtKlucz->setText(QString::fromLatin1(text));
        EXPECT_EQ(window->tvwKonta->selectedKey(), q(2));
        EXPECT_TRUE(window->cmdNastepny->isHidden());
    }
}

// Here no node follows the last match, so Next wraps round on the first press. In the test above
// Zzz follows, which costs one press without a match.
TEST_F(AccountBrowserTest, NextAfterAMatchOnTheLastNodeStartsOverAtOnce)
{
    addAccount(QStringLiteral("Abc"), 1);
    addAccount(QStringLiteral("Xab"), 2);
    frmPrzegladKont* window = open();
    window->txtKlucz->setText(QStringLiteral("ab"));
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(2));
    window->cmdNastepny_Click();
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(1));
    // Enter in a search box that holds text chooses: in manage mode, edits.
    EXPECT_TRUE(window->txtKlucz_KeyDown(Qt::Key_Return));
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaKonta}));
}

// ---- The frame's buttons -------------------------------------------------------------

TEST_F(AccountBrowserTest, DetailsToggleWidensAndShiftsTheWindowWithinTheScreen)
{
    HandOver.Browser.ChildWindowLeft = 3000;
    HandOver.Browser.ChildWindowTop = 900;
    frmPrzegladKont* window = open(BrowserModes::Manage, 0);
    EXPECT_EQ(window->pos(), QPoint(Pixels(3000), Pixels(900)));
    // The widths are given in twips for the whole window, 3500 closed and 12000 open. Qt's width()
    // leaves out the frame, so the border is taken off.
    EXPECT_EQ(window->width(), Pixels(3500 - BrowserFrame::BorderTwips));
    EXPECT_EQ(window->cmdSzczegoly->text(), QStringLiteral("Details >>"));
    window->cmdSzczegoly_Click();
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);
    // The window grows by 8500 twips and moves left by half of that, 4250. From 3000 this would
    // give -1250, so it stops at the left edge.
    EXPECT_EQ(window->pos().x(), 0);
    EXPECT_EQ(window->width(), Pixels(12000 - BrowserFrame::BorderTwips));
    EXPECT_EQ(window->cmdSzczegoly->text(), QStringLiteral("<<  Hide details"));
    window->cmdSzczegoly_Click();
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 0);
    // Closing moves the window right by the same 4250, counted from where it stands now. It ends
    // at 4250 and not at the 3000 it started from, because the edge had cut the first move short.
    EXPECT_EQ(window->pos().x(), Pixels(4250));
    UnloadForm(FormNames::frmPrzegladKont);

    // Placed beyond the screen's right or bottom edge, the window stays on the screen.
    HandOver.Browser.ChildWindowLeft = 60000;
    HandOver.Browser.ChildWindowTop = 60000;
    window = open(BrowserModes::Manage, 1);
    // The frame is included in the check, so that the title bar and borders stay on the screen
    // too.
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
}

TEST_F(AccountBrowserTest, DateRangeButtonAppliesTheRangeHoweverTheDialogEnds)
{
    RegisterStandIns({FormNames::frmZakresDat});
    HandOver.Period.DateRangeFrom = QDate(2024, 3, 1);
    HandOver.Period.DateRangeTo = QDate(2024, 3, 31);
    frmPrzegladKont* window = open();
    window->cmdZakres_Click();
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmZakresDat}));
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Range);
    EXPECT_TRUE(window->cmdFiltr[6]->font().bold());
    EXPECT_EQ(window->cmdFiltr[6]->toolTip(), PeriodToolTip(PeriodKinds::Range));
}

TEST_F(AccountBrowserTest, CollapseAllKeepsRootOpenAndShowsTheNodeThatEndsSelected)
{
    const qint64 id = addAccount(QStringLiteral("Bank"), 2);
    // Preselects the account, so that collapsing hides the selected node.
    HandOver.Picked.CurrentAccount.Id = id;
    frmPrzegladKont* window = open();
    window->txtKlucz->setText(QStringLiteral("Ba"));
    window->cmdZwin_Click();
    EXPECT_TRUE(window->txtKlucz->text().isEmpty());
    EXPECT_TRUE(window->tvwKonta->nodeByKey(QStringLiteral("Root"))->isExpanded());
    EXPECT_FALSE(window->tvwKonta->nodeByKey(QStringLiteral("r2"))->isExpanded());
    // The account disappears under its closed kind, and the selection moves up to that kind.
    EXPECT_EQ(window->tvwKonta->selectedKey(), QStringLiteral("r2"));
    // HandOver follows the selection: 2 is now the kind's number, as the account's id is 1.
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 2);
    EXPECT_TRUE(window->fraLimityMain->isHidden());

    // Expand all selects Root but leaves the figures of the node before.
    window->cmdRozwin_Click();
    EXPECT_TRUE(window->tvwKonta->nodeByKey(QStringLiteral("r2"))->isExpanded());
    EXPECT_EQ(window->tvwKonta->selectedKey(), QStringLiteral("Root"));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 2);
}

TEST_F(AccountBrowserTest, RightClickOffersTheCommandsOfTheNodeUnderThePointer)
{
    const qint64 id = addAccount(QStringLiteral("Current"), 2);
    frmPrzegladKont* window = open();
    window->tvwKonta->nodeByKey(QStringLiteral("r2"))->setExpanded(true);
    // The tree has to be shown and laid out before visualItemRect gives positions that
    // Tree_MouseDown can trace back to a node.
    window->show();
    QApplication::processEvents();
    // Centre of a node's row in viewport coordinates; a node under a collapsed parent has no such
    // row, which is why r2 was expanded above.
    auto at = [window](const QString& key) {
        return window->tvwKonta->visualItemRect(window->tvwKonta->nodeByKey(key)).center();
    };

    // Three pixels above the bottom edge lies empty space below the last node, where no menu may
    // open.
    window->Tree_MouseDown(Qt::RightButton, QPoint(5, window->tvwKonta->viewport()->height() - 3));
    EXPECT_TRUE(responder.menus.empty());

    window->Tree_MouseDown(Qt::RightButton, at(QStringLiteral("Root")));
    window->Tree_MouseDown(Qt::RightButton, at(QStringLiteral("r2")));
    window->Tree_MouseDown(Qt::RightButton, at(q(id)));
    ASSERT_EQ(responder.menus.size(), 3u);
    // Root offers just a new account, a kind adds its name to that entry, and an account adds Edit
    // and Delete with its own name. The kind shown for an account is that of its parent node.
    EXPECT_EQ(responder.menus[0], QStringList{"New account"});
    EXPECT_EQ(responder.menus[1], QStringList{"New account (Bank accounts)"});
    EXPECT_EQ(responder.menus[2], (QStringList{"New account (Bank accounts)", "Edit Current", "Delete Current"}));
    // A right click also selects the node, so the chosen command acts on the node whose name
    // stands in the menu.
    EXPECT_EQ(window->tvwKonta->selectedKey(), q(id));

    // The chosen entry runs at once: here the delete, which asks first.
    responder.menuChoices = {QStringLiteral("Delete Current")};
    window->Tree_MouseDown(Qt::RightButton, at(q(id)));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, QStringLiteral("Delete the account Current ?"));
    // The test queues no answer to the question, and the account stays.
    EXPECT_EQ(accountCount(), 1);
}

TEST_F(AccountBrowserTest, ListButtonsAreOffWhileAListIsOpenBelow)
{
    // Stands for a browser opened on top of a transaction list, from which no further list may be
    // opened.
    Flags.TransactionListOpen = true;
    frmPrzegladKont* window = open();
    EXPECT_FALSE(window->cmdPrzeglad->isEnabled());
    EXPECT_FALSE(window->cmdPrzegladWewnetrznych->isEnabled());
    // The handler is called past the disabled buttons, so it has to heed the flag itself.
    window->cmdMenu_Click(3);
    EXPECT_TRUE(responder.shown.empty());
    // OpenBrowser names this browser while it is loaded and is cleared when it is unloaded.
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::Accounts);
    UnloadForm(FormNames::frmPrzegladKont);
    EXPECT_EQ(Flags.OpenBrowser, OpenBrowsers::None);
}

// ---- New, edit, delete ------------------------------------------------------------------

TEST_F(AccountBrowserTest, NewAccountPresetsTheKindOfTheSelectedNode)
{
    const qint64 id = addAccount(QStringLiteral("Card"), 3);
    frmPrzegladKont* window = open();
    // Root falls back to kind 1, a kind node gives its own number, and an account passes on its
    // kind.
    for (const auto& [key, kind] :
         {std::pair{QStringLiteral("Root"), 1}, std::pair{QStringLiteral("r5"), 5}, std::pair{q(id), 3}}) {
        click(window, key);
        window->cmdMenu_Click(0);
        ASSERT_FALSE(responder.handOvers.empty());
        // Checked in the copy of HandOver kept when the dialog was shown. Id 0 in it tells the
        // dialog to create an account, even when an account node is selected.
        EXPECT_EQ(responder.handOvers.back().Picked.CurrentAccount.Kind, kind) << key.toStdString();
        EXPECT_EQ(responder.handOvers.back().Picked.CurrentAccount.Id, 0);
    }
    // A dialog that stored the account: the tree is read again, Root selected.
    responder.plays[FormNames::frmEdycjaKonta] = [this](QDialog*) {
        addAccount(QStringLiteral("New one"), 1);
        return int(QDialog::Accepted);
    };
    window->mnuNiewid_Click(0);
    // The new row has the next id. It is looked up by key after the reload and not through a node
    // fetched earlier.
    EXPECT_NE(window->tvwKonta->nodeByKey(q(id + 1)), nullptr);
    EXPECT_EQ(window->tvwKonta->selectedKey(), QStringLiteral("Root"));
}

TEST_F(AccountBrowserTest, EditOpensTheDialogForTheSelectedAccountOnly)
{
    const qint64 id = addAccount(QStringLiteral("Card"), 3);
    frmPrzegladKont* window = open();
    click(window, QStringLiteral("r3"));
    // In manage mode this button edits, but a kind node has nothing to edit, so no window may
    // open.
    window->cmdWybierz_Click();
    EXPECT_TRUE(responder.shown.empty());
    click(window, q(id));
    responder.plays[FormNames::frmEdycjaKonta] = [this, id](QDialog*) {
        EXPECT_TRUE(db().execute({"UPDATE konta SET nazwa='Renamed' WHERE id=?", {id}}));
        return int(QDialog::Accepted);
    };
    // A double click takes the same path as the button, this time on an account.
    window->Tree_DblClick();
    ASSERT_EQ(responder.handOvers.size(), 1u);
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentAccount.Id, id);
    EXPECT_EQ(responder.handOvers[0].Picked.CurrentAccount.Kind, 3);
    // After an accepted edit the node shows the name now in the database and is still the selected
    // one.
    EXPECT_EQ(window->tvwKonta->selectedNode()->text(0), QStringLiteral("Renamed"));
}

TEST_F(AccountBrowserTest, DeleteAsksAndRefusesAnAccountWithEntries)
{
    const qint64 used = addAccount(QStringLiteral("Used"), 2);
    const qint64 unused = addAccount(QStringLiteral("Unused"), 2);
    // The id unused + 100 belongs to no account, so this ties down the used account alone, on one
    // side of a transfer that is merely planned. That is already enough to refuse the delete.
    addTransfer("zaplanowanewewnetrzne", QDate(2024, 6, 1), 10, unused + 100, used);
    frmPrzegladKont* window = open(BrowserModes::Pick, 0);
    click(window, q(used));
    // The Delete key deletes in pick mode too.
    EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Delete));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              QStringLiteral("The account Used has entries or transfers (planned ones too) and cannot be deleted."));
    EXPECT_EQ(responder.messages[0].buttons, 1);

    click(window, q(unused));
    window->txtKlucz->setText(QStringLiteral("Un"));
    // Answer 3 keeps the account and answer 2 lets the delete go ahead.
    responder.answers = {3};
    window->cmdMenu_Click(2);
    EXPECT_EQ(accountCount(), 2);
    responder.answers = {2};
    window->cmdMenu_Click(2);
    EXPECT_EQ(accountCount(), 1);
    EXPECT_EQ(window->tvwKonta->nodeByKey(q(unused)), nullptr);
    // The selected node is gone after the delete, so the selection returns to Root, and the search
    // text is emptied along with it.
    EXPECT_EQ(window->tvwKonta->selectedKey(), QStringLiteral("Root"));
    EXPECT_TRUE(window->txtKlucz->text().isEmpty());

    // Root and kinds are never deleted.
    click(window, QStringLiteral("r2"));
    window->DeleteSelectedAccount();
    // One refusal and two questions make three messages. The call on the kind node added none, so
    // it stopped before asking.
    EXPECT_EQ(responder.messages.size(), 3u);
}

TEST_F(AccountBrowserTest, ADeleteThatFailsSaysSoAndKeepsTheAccount)
{
    const qint64 unused = addAccount(QStringLiteral("Unused"), 2);
    // The trigger lets the test reach the error path: the account has no entries and the user
    // agrees, and then the DELETE itself is aborted.
    ASSERT_TRUE(
        db().execute(QStringLiteral("CREATE TEMP TRIGGER fail_delete BEFORE DELETE ON konta "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    frmPrzegladKont* window = open(BrowserModes::Manage, 0);
    click(window, q(unused));
    responder.answers = {2};
    window->DeleteSelectedAccount();
    // The first message is the question, the second the report of the failure.
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1],
              (MessageCall{QStringLiteral("The account could not be deleted; the data file is unchanged."), 1,
                           QStringLiteral("Data file error"), 2}));
    EXPECT_EQ(accountCount(), 1);
    // The node has to stay in the tree, because its row is still in the table.
    EXPECT_NE(window->tvwKonta->nodeByKey(q(unused)), nullptr);
}

// ---- Pick, Close, close box ----------------------------------------------------------

TEST_F(AccountBrowserTest, PickHandsBackTheAccountWithItsKindAndCreationDay)
{
    const qint64 id = addAccount(QStringLiteral("Savings"), 4, 0, 0, 0, QDate(2021, 7, 3));
    Flags.EditorOpen = true;
    // A marker value: the account itself has limit 0, so the 77 still found at the end shows that
    // a pick does not hand over the limit.
    HandOver.Picked.CurrentAccount.Limit = 77;
    // ShowModal returns only when the window has closed, so the clicks have to happen in this
    // script, which runs while the window is open.
    responder.plays[FormNames::frmPrzegladKont] = [this, id](QDialog* form) {
        auto* window = static_cast<frmPrzegladKont*>(form);
        EXPECT_EQ(window->cmdWybierz->text(), QStringLiteral("Choose"));
        click(window, q(id));
        window->cmdWybierz_Click();
        // Returns the result the window set for itself, so that Accepted below comes from the pick
        // and not from the script.
        return form->result();
    };
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKont), QDialog::Accepted);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, id);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Name, QStringLiteral("Savings"));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Kind, 4);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.CreationDate, QDate(2021, 7, 3));
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Limit, 77);

    // Enter in the tree chooses as well.
    HandOver.Picked.CurrentAccount = {};
    responder.plays[FormNames::frmPrzegladKont] = [id](QDialog* form) {
        auto* window = static_cast<frmPrzegladKont*>(form);
        click(window, q(id));
        EXPECT_TRUE(window->Tree_KeyDown(Qt::Key_Return));
        return form->result();
    };
    EXPECT_EQ(ShowModal(FormNames::frmPrzegladKont), QDialog::Accepted);
    EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, id);
}

TEST_F(AccountBrowserTest, PickOfRootOrAKindKeepsTheWindowOpen)
{
    addAccount(QStringLiteral("Wallet"), 1);
    frmPrzegladKont* window = open(BrowserModes::Pick, 0);
    click(window, QStringLiteral("Root"));
    // Collapsed by hand, so that the expanded state found after Choose is the work of Choose.
    window->tvwKonta->nodeByKey(QStringLiteral("r1"))->setExpanded(false);
    window->Choose();
    EXPECT_TRUE(window->tvwKonta->nodeByKey(QStringLiteral("r1"))->isExpanded());
    click(window, QStringLiteral("r4"));
    window->Choose();
    // The two attempts give one message in all, and the result of 0 shows that neither closed the
    // window as a pick.
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].title, QStringLiteral("Choose an account"));
    EXPECT_EQ(window->result(), 0);
}

TEST_F(AccountBrowserTest, CloseAndTheCloseBoxRestoreTheRecordOfTheOpeningInBothModes)
{
    const qint64 id = addAccount(QStringLiteral("Bank"), 2);
    // Values that match no account in the table, so a field the browser fails to put back shows up
    // in the comparison of the whole record.
    const AccountRecord opening{5, QStringLiteral("Before"), 6, 12.5, -3.25, QDate(2020, 2, 2)};
    // Four rounds, both modes with both ways of closing. Selecting nodes overwrites the shared
    // record each time, so it is set again for every round.
    for (const BrowserModes mode : {BrowserModes::Manage, BrowserModes::Pick}) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("mode %1, %2").arg(int(mode)).arg(closeBox ? "close box" : "Close").toStdString());
            HandOver.Picked.CurrentAccount = opening;
            HandOver.Browser.BrowserMode = mode;
            responder.plays[FormNames::frmPrzegladKont] = [id, closeBox](QDialog* form) {
                auto* window = static_cast<frmPrzegladKont*>(form);
                window->show();  // the close box acts on a window on the screen
                click(window, q(id));
                click(window, QStringLiteral("r2"));  // a kind node: Id now holds the kind number
                if (closeBox)
                    window->close();
                else
                    window->cmdAnuluj_Click();
                return form->result();
            };
            // Both ways out must count as Rejected, so the caller does not take the restored
            // record for a pick.
            EXPECT_EQ(ShowModal(FormNames::frmPrzegladKont), QDialog::Rejected);
            EXPECT_EQ(HandOver.Picked.CurrentAccount, opening);
        }
    }
}

// The mode is taken over at opening. If the browser read the shared value later, a picker opened
// from it would turn Choose from editing into picking and close the window.
TEST_F(AccountBrowserTest, TheBrowserKeepsTheModeItWasOpenedWith)
{
    const qint64 id = addAccount(QStringLiteral("Bank"), 2);
    frmPrzegladKont* window = open(BrowserModes::Manage);
    // A window opened from the browser set the mode for its own pickers.
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    click(window, q(id));
    window->Choose();
    EXPECT_EQ(responder.shown, (std::vector<QString>{FormNames::frmEdycjaKonta}));
    EXPECT_EQ(window->result(), 0);
}

// ---- Drill-downs and reports ----------------------------------------------------------

TEST_F(AccountBrowserTest, TransactionListGetsTheScopeAndTheEditorBelowKeepsItsInputs)
{
    RegisterStandIns({FormNames::frmPrzegladTransakcji});
    addAccount(QStringLiteral("Bank"), 2);
    // The browser was opened as a picker by an editor that realises a planned item.
    HandOver.Editor.ListSource = ListSources::Realise;
    // Set to numbers unlike those the list writes below, so that the checks at the end can tell
    // restored inputs from overwritten ones.
    HandOver.Editor.EditListIndex = 4;
    HandOver.Editor.EditRecordId = 17;
    frmPrzegladKont* window = open(BrowserModes::Pick, 1);
    click(window, QStringLiteral("r2"));
    responder.plays[FormNames::frmPrzegladTransakcji] = [](QDialog*) {
        // The list and an editor opened from it change the shared inputs.
        HandOver.Editor.ListSource = ListSources::Planned;
        HandOver.Editor.EditListIndex = 9;
        HandOver.Editor.EditRecordId = 0;
        HandOver.Browser.BrowserMode = BrowserModes::Pick;
        HandOver.Browser.DetailsPanelOpen = 0;
        HandOver.Period.PeriodKind = PeriodKinds::Year;
        return int(QDialog::Rejected);
    };
    window->cmdPrzeglad_Click();
    ASSERT_EQ(responder.handOvers.size(), 1u);
    const HandOverState& atList = responder.handOvers[0];
    // What the list saw when it opened: done entries and a list index of 0, not the planned item
    // the editor below is working on.
    EXPECT_EQ(atList.Editor.ListSource, ListSources::Done);
    EXPECT_EQ(atList.Editor.EditListIndex, 0);
    // The r2 node becomes the scope of kind 2, with the rest of the filter at its defaults.
    EXPECT_EQ(atList.Browser.TransactionFilter.Filter, EntryListFilter{.Account = AccountScope::kind(2)});
    EXPECT_EQ(atList.Browser.TransactionFilter.Caption,
              QStringLiteral("Entries of the accounts of kind: Bank accounts"));

    // The browser puts the editor's three inputs back after the list closes. Without that, the
    // editor below would go on with the list's index 9 and record 0 instead of its own 4 and 17.
    EXPECT_EQ(HandOver.Editor.ListSource, ListSources::Realise);
    EXPECT_EQ(HandOver.Editor.EditListIndex, 4);
    EXPECT_EQ(HandOver.Editor.EditRecordId, 17);
    // Mode and panel state belong to this browser and are restored as well, unlike the period.
    EXPECT_EQ(HandOver.Browser.BrowserMode, BrowserModes::Pick);
    EXPECT_EQ(HandOver.Browser.DetailsPanelOpen, 1);
    // The period the list chose stays, and the browser follows it.
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Year);
    EXPECT_TRUE(window->cmdFiltr[5]->font().bold());
}

TEST_F(AccountBrowserTest, TransferListGetsTheScopeAndItsSide)
{
    RegisterStandIns({FormNames::frmPrzegladTransakcjiWewnetrznych});
    const qint64 id = addAccount(QStringLiteral("Bank"), 2);
    // A transfer list below keeps its position here. The new list must start at 0, and the 6 must
    // be back afterwards.
    HandOver.Editor.TransferListIndex = 6;
    frmPrzegladKont* window = open();
    click(window, q(id));
    window->cmdPrzegladWewnetrznych_Click();
    // The same button is pressed for an account and for a kind, which must give an account scope
    // first and a kind scope second.
    click(window, QStringLiteral("r2"));
    window->cmdPrzegladWewnetrznych_Click();
    ASSERT_EQ(responder.handOvers.size(), 2u);
    const TransferFilterRecord& account = responder.handOvers[0].Browser.TransferFilter;
    EXPECT_EQ(account.Filter, TransferListFilter{.Account = AccountScope::account(id)});
    EXPECT_EQ(account.Caption, QStringLiteral("Transfers of the account: Bank"));
    const TransferFilterRecord& kind = responder.handOvers[1].Browser.TransferFilter;
    EXPECT_EQ(kind.Filter, TransferListFilter{.Account = AccountScope::kind(2)});
    EXPECT_EQ(responder.handOvers[1].Editor.TransferListIndex, 0);
    // Checked in the live HandOver, after both lists have closed.
    EXPECT_EQ(HandOver.Editor.TransferListIndex, 6);
}

TEST_F(AccountBrowserTest, ReportsTakeTheScopeShownLast)
{
    RegisterStandIns({FormNames::frmRaport, FormNames::frmRaportKontaWCzasie});
    const qint64 id = addAccount(QStringLiteral("Bank"), 2);
    frmPrzegladKont* window = open();
    click(window, q(id));
    // Commands 4 and 5 open the same report, detailed and not, while 6 opens the account's report
    // over time.
    window->cmdMenu_Click(4);
    window->cmdMenu_Click(5);
    window->cmdMenu_Click(6);
    EXPECT_EQ(responder.shown,
              (std::vector<QString>{FormNames::frmRaport, FormNames::frmRaport, FormNames::frmRaportKontaWCzasie}));
    EXPECT_TRUE(responder.handOvers[0].Report.ReportState.Detailed);
    EXPECT_FALSE(responder.handOvers[1].Report.ReportState.Detailed);
    // The q mode says that Id is an account and not a kind number, so the report needs both values
    // together.
    EXPECT_EQ(responder.handOvers[2].Report.ReportState.AccountsMode, QStringLiteral("q"));
    EXPECT_EQ(responder.handOvers[2].Picked.CurrentAccount.Id, id);
    EXPECT_EQ(responder.handOvers[2].Picked.CurrentAccount.Name, QStringLiteral("Bank"));
}

}  // namespace
}  // namespace brivna::test
