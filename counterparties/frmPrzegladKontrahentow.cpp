// The counterparty browser: its controls and captions, the list, new, edit
// and delete, and the pick.
#include "counterparties/frmPrzegladKontrahentow.h"

#include "core/data/Texts.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RedrawLock.h"
#include "core/ui/Twips.h"
#include "counterparties/CounterpartyQueries.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace brivna {

namespace {

// The base class takes these settings in its constructor, before any member of this class exists,
// so they come from a free function. The caption keys for the details, choose and edit texts
// travel this way too, which is why SetCaptions does not list them.
BrowserFrame::Settings CounterpartyBrowserSettings()
{
    BrowserFrame::Settings s;
    s.openBrowser = OpenBrowsers::Counterparties;
    s.detailsShift = 3250;
    s.narrowWidth = 3500;
    s.wideWidth = 10000;
    s.clientHeight = 6675;
    s.detailsShownKey = "frmPrzegladKontrahentow68";
    s.detailsHiddenKey = "frmPrzegladKontrahentow69";
    s.chooseKey = "frmPrzegladKontrahentow75";
    s.editKey = "frmPrzegladKontrahentow76";
    s.firstSearchItem = 1;
    s.chooseFocusesItems = false;
    return s;
}

// The description column leaves room for the scroll bar when the list holds more than 20 rows.
constexpr int NameColumnWidth = 1395;
// The boundary is exclusive: 20 rows still give 1840, 21 rows give 1575. Together with the name
// column that makes 3235 or 2970 of the list's 3315.
int DescriptionColumnWidth(int rows) { return rows > 20 ? 1575 : 1840; }

}  // namespace

// Places the controls inherited from the base frame and adds the list of counterparties. The list
// stays empty here; LoadCounterpartyList fills it, and the texts come from SetCaptions.
frmPrzegladKontrahentow::frmPrzegladKontrahentow(QWidget* parent) :
    BrowserFrame(FormNames::frmPrzegladKontrahentow, CounterpartyBrowserSettings(), parent)
{
    // One left edge for each button of cmdMenu. The loop runs to the size of cmdMenu, so a button
    // added there needs an entry here, or the read goes past the table.
    static const int toolbarLefts[] = {120, 465, 810, 1320, 1665, 2010, 2520, 3000};
    for (int i = 0; i < int(cmdMenu.size()); ++i)
        Place(cmdMenu[std::size_t(i)], toolbarLefts[i], 120, 350, 350);
    Place(Label3, 120, 600, 855, 255);
    Place(txtKlucz, 45, 960, 1215, 285);
    Place(cmdNastepny, 1440, 840, 930, 375);
    Place(cmdWybierz, 2420, 840, 930, 375);
    // A flat list: nothing to expand or collapse.
    cmdRozwin->hide();
    cmdZwin->hide();

    lvwKontrahenci = new BrowserTree(this);
    lvwKontrahenci->setObjectName(QStringLiteral("lvwKontrahenci"));
    lvwKontrahenci->setHeaderHidden(false);
    lvwKontrahenci->setColumnCount(2);
    lvwKontrahenci->setRootIsDecorated(false);
    lvwKontrahenci->setAllColumnsShowFocus(true);
    // Qt stretches the last column by default, which would override the width worked out by
    // DescriptionColumnWidth.
    lvwKontrahenci->header()->setStretchLastSection(false);
    lvwKontrahenci->header()->setSectionsMovable(false);
    lvwKontrahenci->header()->resizeSection(0, Pixels(NameColumnWidth));
    lvwKontrahenci->header()->resizeSection(1, Pixels(DescriptionColumnWidth(0)));
    Place(lvwKontrahenci, 30, 1320, 3315, 4695);
    UseTree(lvwKontrahenci);

    Place(cmdAnuluj, 45, 6120, 1335, 375);
    Place(cmdSzczegoly, 1655, 6120, 1695, 375);

    // One top edge for each button of cmdFiltr. The buttons touch: the first is 375 high and ends
    // at 480 + 375 = 855, where the second starts; the others are 255 high, and the last ends at
    // 2130 + 255 = 2385, the top of cmdZakres.
    static const int filterTops[] = {480, 855, 1110, 1365, 1620, 1875, 2130};
    for (int i = 0; i < int(cmdFiltr.size()); ++i)
        Place(cmdFiltr[std::size_t(i)], 8880, filterTops[i], 975, i == 0 ? 375 : 255);
    Place(cmdZakres, 8880, 2385, 975, 480);

    createDetailControls();

    // Second names for entries the window already has in mnuNiewidItems, not new actions. Their
    // order, new, edit, delete, is also that of actions 1 to 3 in RunCounterpartyAction.
    mnuNowyKontrahent = mnuNiewidItems[0];
    mnuEdytujKontrahenta = mnuNiewidItems[1];
    mnuSkasujKontrahenta = mnuNiewidItems[2];
    mnuNowyKontrahent->setObjectName(QStringLiteral("mnuNowyKontrahent"));
    mnuEdytujKontrahenta->setObjectName(QStringLiteral("mnuEdytujKontrahenta"));
    mnuSkasujKontrahenta->setObjectName(QStringLiteral("mnuSkasujKontrahenta"));
}

// Sets the texts and then the opening state of some controls. It uses the list, the detail
// controls and the menu names, so the constructor must have finished. The caption table has to be
// applied before the tool tips are lengthened, since the blank is added to what it put there.
void frmPrzegladKontrahentow::SetCaptions()
{
    using T = Caption::Target;
    ApplyCaptions({
        {this, "frmPrzegladKontrahentow1", T::Title},
        {cmdMenu[7], "frmPrzegladKontrahentow2", T::ToolTip},
        {cmdMenu[6], "frmPrzegladKontrahentow3", T::ToolTip},
        {cmdMenu[5], "frmPrzegladKontrahentow4", T::ToolTip},
        {cmdMenu[4], "frmPrzegladKontrahentow5", T::ToolTip},
        {cmdMenu[3], "frmPrzegladKontrahentow6", T::ToolTip},
        {cmdMenu[2], "frmPrzegladKontrahentow7", T::ToolTip},
        {cmdMenu[1], "frmPrzegladKontrahentow8", T::ToolTip},
        {cmdMenu[0], "frmPrzegladKontrahentow9", T::ToolTip},
        {frmZaplanowane, "frmPrzegladKontrahentow10"},
        {cmdPrzelew, "frmPrzegladKontrahentow11"},
        {cmdPrzelew, "frmPrzegladKontrahentow12", T::ToolTip},
        {cmdRealizujZaplanowana, "frmPrzegladKontrahentow13"},
        {cmdRealizujZaplanowana, "frmPrzegladKontrahentow14", T::ToolTip},
        {cmdDodajZaplanowanyWydatek, "frmPrzegladKontrahentow15"},
        {cmdDodajZaplanowanyWydatek, "frmPrzegladKontrahentow16", T::ToolTip},
        {cmdEdytuj, "frmPrzegladKontrahentow17"},
        {cmdEdytuj, "frmPrzegladKontrahentow18", T::ToolTip},
        {cmdUsunZaplanowana, "frmPrzegladKontrahentow19"},
        {cmdUsunZaplanowana, "frmPrzegladKontrahentow20", T::ToolTip},
        {cmdDodajZaplanowanyPrzychod, "frmPrzegladKontrahentow21"},
        {cmdDodajZaplanowanyPrzychod, "frmPrzegladKontrahentow22", T::ToolTip},
        {Label8, "frmPrzegladKontrahentow27"},
        {Label7, "frmPrzegladKontrahentow28"},
        {Label6, "frmPrzegladKontrahentow29"},
        {Label5, "frmPrzegladKontrahentow30"},
        {cmdFiltr[1], "frmPrzegladKontrahentow32"},
        {cmdFiltr[2], "frmPrzegladKontrahentow33"},
        {cmdFiltr[3], "frmPrzegladKontrahentow34"},
        {cmdFiltr[4], "frmPrzegladKontrahentow35"},
        {cmdFiltr[6], "frmPrzegladKontrahentow36"},
        {cmdFiltr[0], "frmPrzegladKontrahentow37"},
        {cmdFiltr[5], "OgolneRok"},
        {cmdZakres, "frmPrzegladKontrahentow38"},
        {frmDokonane, "frmPrzegladKontrahentow39"},
        {cmdPrzegladKontrahentawCzasie, "frmPrzegladKontrahentow40"},
        {cmdRaportDetaliczny, "frmPrzegladKontrahentow41"},
        {cmdRaportDetaliczny, "frmPrzegladKontrahentow42", T::ToolTip},
        {cmdRaportZbiorczy, "frmPrzegladKontrahentow43"},
        {cmdRaportZbiorczy, "frmPrzegladKontrahentow44", T::ToolTip},
        {cmdPrzegladDokonanych, "frmPrzegladKontrahentow45"},
        {cmdPrzegladDokonanych, "frmPrzegladKontrahentow46", T::ToolTip},
        {optWszyscy[1], "frmPrzegladKontrahentow47"},
        {optWszyscy[0], "frmPrzegladKontrahentow48"},
        {Label4, "frmPrzegladKontrahentow49"},
        {Label2, "frmPrzegladKontrahentow50"},
        {Label1, "frmPrzegladKontrahentow51"},
        {cmdAnuluj, "frmPrzegladKontrahentow52"},
        {cmdNastepny, "frmPrzegladKontrahentow55"},
        {Label3, "frmPrzegladKontrahentow60"},
        {mnuNowyKontrahent, "frmPrzegladKontrahentow61"},
        {mnuEdytujKontrahenta, "frmPrzegladKontrahentow62"},
        {mnuSkasujKontrahenta, "frmPrzegladKontrahentow63"},
    });
    // These three tool tips are followed by one blank.
    for (QPushButton* button : {cmdDodajZaplanowanyWydatek, cmdEdytuj, cmdUsunZaplanowana})
        button->setToolTip(button->toolTip() + u' ');
    lvwZaplanowane->setHeaderLabels(
        {GetText(QStringLiteral("frmPrzegladKontrahentow23")), GetText(QStringLiteral("frmPrzegladKontrahentow24")),
         GetText(QStringLiteral("frmPrzegladKontrahentow25")), GetText(QStringLiteral("frmPrzegladKontrahentow26"))});
    // The labels follow the column order used when the list is filled: 0 is the short name, 1 the
    // description.
    lvwKontrahenci->setHeaderLabels(
        {GetText(QStringLiteral("frmPrzegladKontrahentow53")), GetText(QStringLiteral("frmPrzegladKontrahentow54"))});

    // The rest of the opening state the frame leaves to the window: the
    // transfer order is a Polish form of payment; an editor open below keeps
    // its planned items to itself (delete and transfer order stay offered);
    // the period totals start on the selected counterparty.
    cmdPrzelew->setVisible(Env.EditionLanguage == 1);
    if (Flags.EditorOpen) {
        for (QPushButton* button :
             {cmdDodajZaplanowanyPrzychod, cmdDodajZaplanowanyWydatek, cmdRealizujZaplanowana, cmdEdytuj})
            button->setEnabled(false);
    }
    {
        // Holds back this button's signals, so that presetting the choice is not taken for a click
        // by the user.
        const QSignalBlocker quiet(optWszyscy[0]);
        optWszyscy[0]->setChecked(true);
    }
}

void frmPrzegladKontrahentow::DisableListButtons() { cmdPrzegladDokonanych->setEnabled(false); }

// Turns a row key back into an id, the reverse of the "a%1" key built in LoadCounterpartyList.
// "a12" gives 12; "a", "a0", "a-3", "12" and "b12" give nothing. An id that is returned is
// therefore at least 1.
std::optional<qint64> frmPrzegladKontrahentow::IdOfKey(const QString& key)
{
    if (!key.startsWith(u'a'))
        return std::nullopt;
    bool ok = false;
    const qint64 id = key.mid(1).toLongLong(&ok);
    if (!ok || id < 1)
        return std::nullopt;
    return id;
}

// The one place where the selection becomes an id. Callers take an empty result as "nothing
// selected"; a result with an id also means that there is a selected node whose text they may
// read.
std::optional<qint64> frmPrzegladKontrahentow::selectedCounterpartyId() const
{
    if (lvwKontrahenci->nodeCount() == 0)
        return std::nullopt;
    return IdOfKey(lvwKontrahenci->selectedKey());
}

// ---- The list -------------------------------------------------------------------------

void frmPrzegladKontrahentow::LoadCounterpartyList()
{
    PlaceAt(HandOver.Browser.ChildWindowLeft, HandOver.Browser.ChildWindowTop);
    // With the panel open this refreshes the item still selected, which makes
    // it the current counterparty: the reload then selects it again.
    LayoutDetailsPanel();
    // Painting stays off until UnlockRedraw below. Nothing in between returns early, and a new
    // exit there would have to unlock first.
    LockRedraw(lvwKontrahenci);
    {
        // Clearing, adding and selecting would otherwise signal selection changes from a
        // half-filled list. The selected counterparty is shown once, by the last call of this
        // method, after the blocker is gone.
        const QSignalBlocker quiet(lvwKontrahenci);
        lvwKontrahenci->clearNodes();
        // The current counterparty's row, else the first.
        QTreeWidgetItem* current = nullptr;
        // The first row is taken provisionally and replaced once if the current counterparty turns
        // up. With rows 5, 9, 7 and current id 9, row 5 is taken first, row 9 replaces it and sets
        // matched, and row 7 is passed over. With current id 0 or an id no longer in the list, row
        // 5 stays.
        bool matched = false;
        // Without a connection the list stays empty, and the steps below still run.
        if (ConnectDatabase()) {
            for (const CounterpartyListRow& row : QueryCounterpartyList(*SharedDatabase())) {
                QTreeWidgetItem* item =
                    lvwKontrahenci->addNode(nullptr, QStringLiteral("a%1").arg(row.id), row.shortName);
                item->setText(1, row.description);
                if (!matched && (!current || row.id == HandOver.Picked.CurrentCounterparty.Id)) {
                    current = item;
                    matched = row.id == HandOver.Picked.CurrentCounterparty.Id;
                }
            }
        }
        // The width depends on the number of rows, so it is set only after the list is filled.
        lvwKontrahenci->header()->resizeSection(1, Pixels(DescriptionColumnWidth(lvwKontrahenci->nodeCount())));
        if (current) {
            lvwKontrahenci->selectNode(current);
            lvwKontrahenci->scrollToItem(current);
        }
    }
    UnlockRedraw(lvwKontrahenci);
    // Marks the current period and shows the selected counterparty.
    cmdFiltr_Click(HandOver.Period.PeriodKind);
}

// Shows the selected counterparty and also makes it the current one in the shared record, id and
// short name together. That record is what LoadCounterpartyList looks up to find the row again
// after a reload. Without a selection the display and the record stay as they are.
void frmPrzegladKontrahentow::RefreshSelectedCounterparty()
{
    const std::optional<qint64> id = selectedCounterpartyId();
    if (!id)
        return;
    LoadCounterpartyScheduled();
    HandOver.Picked.CurrentCounterparty.Id = *id;
    HandOver.Picked.CurrentCounterparty.ShortName = lvwKontrahenci->selectedNode()->text(0);
    ShowCounterpartyPeriodTotals(chosenScope(*id));
}

// The index of the option is not needed: the refresh asks chosenScope again for the scope of the
// totals.
void frmPrzegladKontrahentow::optWszyscy_Click(int) { RefreshSelectedCounterparty(); }

// ---- New, edit, delete, pick -----------------------------------------------------------

void frmPrzegladKontrahentow::EditSelectedCounterparty()
{
    const std::optional<qint64> id = selectedCounterpartyId();
    if (!id)
        return;
    // The dialog takes the row to edit from this shared id, so it must be set before the dialog
    // opens.
    HandOver.Picked.CurrentCounterparty.Id = *id;
    ShowModal(FormNames::frmEdycjaKontrahenta);
    // The list is read again whether the dialog was accepted or cancelled.
    LoadCounterpartyList();
}

void frmPrzegladKontrahentow::ReturnSelectedCounterparty()
{
    // With an empty list the window closes and the record keeps what it held.
    if (const std::optional<qint64> id = selectedCounterpartyId()) {
        // This shared record is how the caller learns which counterparty was picked; it is written
        // before accept() closes the window.
        HandOver.Picked.CurrentCounterparty.Id = *id;
        HandOver.Picked.CurrentCounterparty.ShortName = lvwKontrahenci->selectedNode()->text(0);
    }
    accept();
}

void frmPrzegladKontrahentow::RunCounterpartyAction(int action)
{
    switch (action) {
    case 1:
        // Id 0 makes the dialog start empty and insert. The dialog does not write the new id back,
        // so the reload that follows selects the first row, unless the open details panel has made
        // the row still selected the current one again.
        HandOver.Picked.CurrentCounterparty.Id = 0;
        ShowModal(FormNames::frmEdycjaKontrahenta);
        LoadCounterpartyList();
        break;
    case 2:
        EditSelectedCounterparty();
        break;
    case 3:
        DeleteSelectedCounterparty();
        break;
    // Other action numbers do nothing.
    default:
        break;
    }
}

// A delete that did not happen is not passed over in silence.
void frmPrzegladKontrahentow::ShowNotDeleted(const QString& key)
{
    MyMsgBox(NotWrittenText(GetText(key)), 1, GetText(QStringLiteral("OgolneBladPlikuDanychTytul")), 2);
}

// Counts the entries that name the counterparty, asks the user, then deletes. A refusal on the
// first count or an answer other than yes leaves at once with the list untouched; once the delete
// has been tried, the list is read again whatever came of it.
void frmPrzegladKontrahentow::DeleteSelectedCounterparty()
{
    // Nothing selected (an empty list, a key without an id) deletes nothing:
    // above all never "counterparty 0", which every template without one names.
    const std::optional<qint64> id = selectedCounterpartyId();
    if (!id || !ConnectDatabase())
        return;
    Database& db = *SharedDatabase();
    // The name is copied because the messages need it; the lambda below refers to this copy and is
    // used only within this call.
    const QString name = lvwKontrahenci->selectedNode()->text(0);
    auto refuse = [&name] {
        MyMsgBox(GetText(QStringLiteral("frmPrzegladKontrahentow70")) + u' ' + name + u' '
                     + GetText(QStringLiteral("frmPrzegladKontrahentow71")),
                 1, GetText(QStringLiteral("frmPrzegladKontrahentow72")), 2);
    };
    // The count has three outcomes. Above 0 the delete is refused; at 0 the user is asked; -1
    // means the count itself failed, and then the question is skipped and the switch goes straight
    // to Failed without trying the delete.
    const int references = CountCounterpartyReferences(db, *id);
    if (references > 0) {
        refuse();
        return;
    }
    if (references == 0
        && MyMsgBox(GetText(QStringLiteral("frmPrzegladKontrahentow73")) + u' ' + name + QStringLiteral(" ?"), 2,
                    GetText(QStringLiteral("frmPrzegladKontrahentow74")), 1)
               != 2)
        return;
    // The check is made again inside the delete's transaction.
    switch (references < 0 ? CounterpartyDeletion::Failed : DeleteUnusedCounterparty(db, *id)) {
    case CounterpartyDeletion::Deleted:
        break;
    // Reached when an entry naming the counterparty came in after the first count, for instance
    // while the question was open; the user gets the same refusal as before.
    case CounterpartyDeletion::Referenced:
        refuse();
        break;
    // Covers both a failed count and a failed delete; in either case the file is unchanged.
    case CounterpartyDeletion::Failed:
        ShowNotDeleted(QStringLiteral("frmPrzegladKontrahentow77"));
        break;
    }
    // After a delete the old id matches no row, so the first row becomes the selected one.
    LoadCounterpartyList();
    txtKlucz->clear();
}

}  // namespace brivna
