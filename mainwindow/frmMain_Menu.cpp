// The command bar and the menu bar, made with their texts, and their entries:
// each sets the shared variables of the window it opens, opens it modally
// through the form registry, and in two cases refreshes something of the main
// window after it has closed.
#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/dialogs/Calculator.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Help.h"
#include "core/ui/Links.h"
#include "core/ui/MainIcons.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

namespace brivna {

namespace {

// ShowModal returns only once the window has closed, so what a form reads from HandOver has to be
// set before this call, and what stands after it sees the result.
void Show(const QString& form) { ShowModal(form); }

}  // namespace

// ---- The command bar -----------------------------------------------------------------

void frmMain::createCommandBar(QWidget* client)
{
    // The bar is built first because everything in it is its child and is placed relative to it.
    // Positions and sizes are in twips, given as left, top, width and height.
    picMenu = NewMainFrame(client, QStringLiteral("picMenu"));
    SetControlKind(picMenu, ControlKind::PictureBox);
    PlaceTwips(picMenu, 0, 0, 11000, 600);
    // The button that has the keyboard focus shows it plainly, in every colour profile.
    picMenu->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 2px solid palette(highlight); border-radius: 3px; }"));
    // The index of a button ties four things together: its icon, its position, its row in the tip
    // table and its case in cmdMenu_Click. A button put in the middle shifts all of them.
    for (int i = 0; i < int(cmdMenu.size()); ++i) {
        // The icon is counted on from NewIncome, so the enumerators after it must stand in the
        // order of the buttons: button 3 takes the third one after NewIncome.
        cmdMenu[i] = NewToolButton(picMenu, Indexed("cmdMenu", i), MainIconKind(int(MainIconKind::NewIncome) + i), 22);
        // The step of 375 is 15 twips less than the width of 390, so neighbours overlap slightly
        // and share an edge. Button 22 starts at 60 + 22 * 375 = 8310 and ends at 8700, clear of
        // the search field at 8820. A further button would start at 8685 and run into that field.
        PlaceTwips(cmdMenu[i], 60 + i * 375, 105, 390, 390);
    }
    txtSzukaj = new QLineEdit(picMenu);
    txtSzukaj->setObjectName(QStringLiteral("txtSzukaj"));
    txtSzukaj->setClearButtonEnabled(false);
    PlaceTwips(txtSzukaj, 8820, 150, 1650, 300);
    cmdSzukaj = NewToolButton(picMenu, QStringLiteral("cmdSzukaj"), MainIconKind::Search, 16);
    PlaceTwips(cmdSzukaj, 10530, 135, 330, 330);
    tmrReklama = NewTimer(this, QStringLiteral("tmrReklama"), 1500, false);
    // The lambda takes i by value, so each button keeps its own number after the loop has ended.
    for (int i = 0; i < int(cmdMenu.size()); ++i)
        connect(cmdMenu[i], &QToolButton::clicked, this, [this, i] { cmdMenu_Click(i); });
    // Esc presses the exit button of the command bar.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut clicks the button instead of calling the handler, so Esc goes through the same
    // question as the mouse. The connection needs the button to exist and therefore stands after
    // the loop that makes it.
    connect(escape, &QShortcut::activated, cmdMenu[18], &QToolButton::click);
    // The search button carries no index and does not pass through cmdMenu_Click, so the focus is
    // not moved away for it there.
    connect(cmdSzukaj, &QToolButton::clicked, this, &frmMain::cmdSzukaj_Click);
}

// Needs the buttons that createCommandBar makes. Each tip is given by a key of the text table
// together with the Polish design text.
void frmMain::applyCommandBarTexts()
{
    // One row per button: its index in cmdMenu, the key of its text and the design text.
    struct ButtonTip {
        int index;
        const char* key;
        const char* design;
    };
    // The keys have to be written out, as they follow no rule over the whole bar: they count down
    // from frmMain91 at button 0 to frmMain71 at button 20, but button 21 has frmMain234 and
    // button 22 has frmMain69. The key frmMain70 in between belongs to the search button.
    static const ButtonTip buttonTips[] = {
        {0, "frmMain91", "Nowy przychód"},
        {1, "frmMain90", "Nowy wydatek"},
        {2, "frmMain89", "Nowy transfer"},
        {3, "frmMain88", "Zaplanowany przychód"},
        {4, "frmMain87", "Zaplanowany wydatek"},
        {5, "frmMain86", "Zaplanowany transfer"},
        {6, "frmMain85", "Szablony przychodów"},
        {7, "frmMain84", "Szablony wydatków"},
        {8, "frmMain83", "Szablony transferów"},
        {9, "frmMain82", "Kategorie przychodów"},
        {10, "frmMain81", "Kategorie wydatków"},
        {11, "frmMain80", "Konta"},
        {12, "frmMain79", "Kontrahenci"},
        {13, "frmMain78", "Drukowanie"},
        {14, "frmMain77", "Zmiana daty bieżacej"},
        {15, "frmMain76", "Ustawienia użytkownika"},
        {16, "frmMain75", "Ustawienia kolorów"},
        {17, "frmMain74", "Kalkulator"},
        {18, "frmMain73", "Wyjście z programu"},
        {19, "frmMain72", "Pomoc"},
        {20, "frmMain71", "Kalendarz"},
        {21, "frmMain234", "Odwiedź naszą stronę internetową"},
        {22, "frmMain69", "Nowy paragon"},
    };
    // The index is taken from the row and not from its position, so the rows may stand in any
    // order, but each index must lie within cmdMenu.
    for (const ButtonTip& button : buttonTips)
        SetTip(cmdMenu[button.index], button.key, button.design);
    SetTip(cmdSzukaj, "frmMain70", "Wyszukaj transakcję według podanej frazy");
}

// ---- The menu bar ---------------------------------------------------------------------

QAction* frmMain::addMenuEntry(QWidget* menu, const char* name, const char* key, const char* designCaption,
                               void (frmMain::*handler)())
{
    // The action belongs to the main window, since adding it to a menu does not pass on ownership.
    // The caption is read as UTF-8 because it holds Polish letters, while names and keys are plain
    // ASCII.
    auto* action = new QAction(QString::fromUtf8(designCaption), this);
    action->setObjectName(QString::fromLatin1(name));
    // The parameter is a plain QWidget, so the same method serves a drop-down menu and the menu
    // bar itself, where the entry acts at once without opening a list.
    menu->addAction(action);
    // A keyed entry is remembered with its design caption, so that its text can be looked up later
    // without knowing the menus. An entry without a key is not on that list and keeps the caption
    // given here.
    if (key)
        localisedActions_.push_back({action, QString::fromLatin1(key), QString::fromUtf8(designCaption)});
    // A caller that gives no handler has to connect the action itself, as the period reports do
    // because their handler takes an argument.
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    return action;
}

// A menu is two objects in Qt: the list that drops down and the action that stands for it in its
// parent. This method names both and returns the list, to which the entries are then added.
QMenu* frmMain::addMenu(QWidget* parent, const char* name, const char* key, const char* designCaption)
{
    auto* menu = new QMenu(QString::fromUtf8(designCaption), this);
    menu->setObjectName(QString::fromLatin1(name));
    // The suffix keeps the two names apart, so a search by object name finds either the menu or
    // its action and not whichever comes first.
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_entry"));
    // A menu made without a parent hangs on no bar and in no other menu, and whoever asked for it
    // has to pop it up.
    if (parent)
        parent->addAction(menu->menuAction());
    // The text shown in the parent is that of the menu's action, so the action and not the menu is
    // remembered for localisation.
    if (key)
        localisedActions_.push_back({menu->menuAction(), QString::fromLatin1(key), QString::fromUtf8(designCaption)});
    return menu;
}

// The order of the calls is the order of the headings on the bar from left to right, because each
// call appends to it.
void frmMain::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    createBookkeepingMenus(bar);
    createReportMenu(bar);
    createSettingsAndHelpMenus(bar);
    createListContextMenus();
}

// The menus of the bookkeeping: entries and transfers, done and planned, the
// templates, categories, accounts, counterparties and the savings simulation.
void frmMain::createBookkeepingMenus(QMenuBar* bar)
{
    // The variable that holds the menu must be filled before its entries are added, since each of
    // them is handed the pointer. The ampersand in a caption marks the letter that works with Alt.
    mnuTransakcja = addMenu(bar, "mnuTransakcja", "frmMain102", "&Transakcja");
    mnuPrzychod = addMenuEntry(mnuTransakcja, "mnuPrzychod", "frmMain103", "&Przychód", &frmMain::mnuPrzychod_Click);
    mnuWydatek = addMenuEntry(mnuTransakcja, "mnuWydatek", "frmMain104", "&Wydatek", &frmMain::mnuWydatek_Click);
    mnuTransakcjaWewnetrzna = addMenuEntry(mnuTransakcja, "mnuTransakcjaWewnetrzna", "frmMain105", "&Transfer",
                                           &frmMain::mnuTransakcjaWewnetrzna_Click);

    // These entries mirror those of the first menu. The handlers of the three entry kinds differ
    // from their counterparts only in the ListSource they set.
    mnuTransakcjaZaplanowana = addMenu(bar, "mnuTransakcjaZaplanowana", "frmMain106", "Transakcja &zaplanowana");
    mnuPrzychodZaplanowany = addMenuEntry(mnuTransakcjaZaplanowana, "mnuPrzychodZaplanowany", "frmMain107",
                                          "&Przychód zaplanowany", &frmMain::mnuPrzychodZaplanowany_Click);
    mnuWydatekZaplanowany = addMenuEntry(mnuTransakcjaZaplanowana, "mnuWydatekZaplanowany", "frmMain108",
                                         "&Wydatek zaplanowany", &frmMain::mnuWydatekZaplanowany_Click);
    mnuTransakcjaWewnetrznaZaplanowana =
        addMenuEntry(mnuTransakcjaZaplanowana, "mnuTransakcjaWewnetrznaZaplanowana", "frmMain109",
                     "&Transfer zaplanowany", &frmMain::mnuTransakcjaWewnetrznaZaplanowana_Click);
    mnuKalendarz = addMenuEntry(mnuTransakcjaZaplanowana, "mnuKalendarz", "frmMain110", "&Kalendarz",
                                &frmMain::mnuKalendarz_Click);
    mnuOkresowe = addMenuEntry(mnuTransakcjaZaplanowana, "mnuOkresowe", "frmMain111", "Transakcje &okresowe",
                               &frmMain::mnuOkresowe_Click);
    // Only the visibility is switched off: the entry still has its name, its localised text and
    // its handler. A hidden action cannot be triggered by its shortcut either.
    mnuOkresowe->setVisible(false);

    mnuSzablony = addMenu(bar, "mnuSzablony", "frmMain112", "&Szablony");
    mnuSzablonyPrzychody = addMenuEntry(mnuSzablony, "mnuSzablonyPrzychody", "frmMain113", "Szablony &przychodów",
                                        &frmMain::mnuSzablonyPrzychody_Click);
    mnuSzablonyWydatki = addMenuEntry(mnuSzablony, "mnuSzablonyWydatki", "frmMain114", "Szablony &wydatków",
                                      &frmMain::mnuSzablonyWydatki_Click);
    mnuSzablonyWewnetrzne = addMenuEntry(mnuSzablony, "mnuSzablonyWewnetrzne", "frmMain115", "Szablony &transferów",
                                         &frmMain::mnuSzablonyWewnetrzne_Click);

    mnuKategorie = addMenu(bar, "mnuKategorie", "frmMain116", "&Kategorie");
    mnuKategoriePrzychodow = addMenuEntry(mnuKategorie, "mnuKategoriePrzychodow", "frmMain117", "Kategorie &przychodów",
                                          &frmMain::mnuKategoriePrzychodow_Click);
    mnuKategorieWydatkow = addMenuEntry(mnuKategorie, "mnuKategorieWydatkow", "frmMain118", "Kategorie &wydatków",
                                        &frmMain::mnuKategorieWydatkow_Click);

    // Accounts and counterparties are entries directly on the bar, so one click opens their window
    // and there is no menu to unfold.
    mnuKonta = addMenuEntry(bar, "mnuKonta", "frmMain119", "K&onta", &frmMain::mnuKonta_Click);
    mnuKontrahent = addMenuEntry(bar, "mnuKontrahent", "frmMain120", "Ko&ntrahenci", &frmMain::mnuKontrahent_Click);

    mnuSymulacje = addMenu(bar, "mnuSymulacje", "frmMain121", "Sy&mulacje");
    mnuSymulacjaOszczednosciKategorii =
        addMenuEntry(mnuSymulacje, "mnuSymulacjaOszczednosciKategorii", "frmMain122", "&Oszczędności w wydatkach",
                     &frmMain::mnuSymulacjaOszczednosciKategorii_Click);
}

// The reports.
void frmMain::createReportMenu(QMenuBar* bar)
{
    mnuWydruki = addMenu(bar, "mnuWydruki", "frmMain123", "Z&estawienia");
    mnuPrzelew =
        addMenuEntry(mnuWydruki, "mnuPrzelew", "frmMain124", "&Przelew / dowód wpłaty", &frmMain::mnuPrzelew_Click);
    // Both period menus share these captions, and the position of a caption decides which period
    // is reported: the loop at the end turns index i into PeriodKinds(i). Entry 3 is the current
    // month, so PeriodKinds must have the month at value 3. Moving a caption without the
    // enumerators would open the report of another period.
    const char* const periodCaptions[] = {"&wszystkie",
                                          "z bieżącego &dnia",
                                          "z bieżącego &tygodnia",
                                          "z bieżącego &miesiąca",
                                          "z bieżącego &kwartału",
                                          "z biezącego &roku"};
    // The transactions and the transfers have separate keys for the same six captions, so a
    // translation may word them differently. Both key lists must keep the order of the captions.
    static const char* const transactionKeys[] = {"frmMain126", "frmMain127", "frmMain128",
                                                  "frmMain129", "frmMain130", "frmMain131"};
    static const char* const transferKeys[] = {"frmMain133", "frmMain134", "frmMain135",
                                               "frmMain136", "frmMain137", "frmMain138"};
    mnuTransakcjeWydruk = addMenu(mnuWydruki, "mnuTransakcjeWydruk", "frmMain125", "&Transakcje");
    for (int i = 0; i < 6; ++i) {
        // No handler is given here, because the one for periods needs to know which of the six was
        // chosen. The connections follow at the end of the method.
        mnuTransakcjeBiezacy[i] =
            addMenuEntry(mnuTransakcjeWydruk, "mnuTransakcjeBiezacy", transactionKeys[i], periodCaptions[i]);
        // All six were created under one name, and the index makes each name unique. Localisation
        // is not affected, as it holds the action itself and not its name.
        mnuTransakcjeBiezacy[i]->setObjectName(Indexed("mnuTransakcjeBiezacy", i));
    }
    mnuTransferyWydruk = addMenu(mnuWydruki, "mnuTransferyWydruk", "frmMain132", "T&ransfery");
    for (int i = 0; i < 6; ++i) {
        mnuTransferyBiezacy[i] =
            addMenuEntry(mnuTransferyWydruk, "mnuTransferyBiezacy", transferKeys[i], periodCaptions[i]);
        mnuTransferyBiezacy[i]->setObjectName(Indexed("mnuTransferyBiezacy", i));
    }
    mnuKontaWydruk = addMenu(mnuWydruki, "mnuKontaWydruk", "frmMain139", "&Konta");
    mnuKontaBiezace = addMenuEntry(mnuKontaWydruk, "mnuKontaBiezace", "frmMain140", "Konta w bieżącym &miesiącu",
                                   &frmMain::mnuKontaBiezace_Click);
    mnuWydrukKontWCzasie = addMenuEntry(mnuKontaWydruk, "mnuWydrukKontWCzasie", "frmMain141", "Konta w &czasie",
                                        &frmMain::mnuWydrukKontWCzasie_Click);
    mnuKategorieWydruk = addMenu(mnuWydruki, "mnuKategorieWydruk", "frmMain142", "K&ategorie");
    mnuKategoriePrzychodowBiezace =
        addMenuEntry(mnuKategorieWydruk, "mnuKategoriePrzychodowBiezace", "frmMain143",
                     "Kategorie przychodów w &bieżącym miesiącu", &frmMain::mnuKategoriePrzychodowBiezace_Click);
    mnuKategoriePrzychodowWCzasie =
        addMenuEntry(mnuKategorieWydruk, "mnuKategoriePrzychodowWCzasie", "frmMain144",
                     "Kategorie przychodów w &czasie", &frmMain::mnuKategoriePrzychodowWCzasie_Click);
    mnuKategorieWydatkowBiezace =
        addMenuEntry(mnuKategorieWydruk, "mnuKategorieWydatkowBiezace", "frmMain145",
                     "Kategorie wydatków w &bieżącym miesiącu", &frmMain::mnuKategorieWydatkowBiezace_Click);
    mnuKategorieWydatkowWCzasie =
        addMenuEntry(mnuKategorieWydruk, "mnuKategorieWydatkowWCzasie", "frmMain146", "Kategorie &wydatków w czasie",
                     &frmMain::mnuKategorieWydatkowWCzasie_Click);
    mnuSumarycznyPrzychodow =
        addMenuEntry(mnuKategorieWydruk, "mnuSumarycznyPrzychodow", "frmMainSumarycznyPrzychodow",
                     "&Przychody: ten miesiąc wobec poprzedniego", &frmMain::mnuSumarycznyPrzychodow_Click);
    mnuSumarycznyWydatkow =
        addMenuEntry(mnuKategorieWydruk, "mnuSumarycznyWydatkow", "frmMainSumarycznyWydatkow",
                     "W&ydatki: ten miesiąc wobec poprzedniego", &frmMain::mnuSumarycznyWydatkow_Click);
    mnuKontrahentWydruk = addMenu(mnuWydruki, "mnuKontrahentWydruk", "frmMain147", "K&ontrahenci");
    mnuKontrahenciBiezace = addMenuEntry(mnuKontrahentWydruk, "mnuKontrahenciBiezace", "frmMain148",
                                         "Kontrahenci w &bieżącym miesiącu", &frmMain::mnuKontrahenciBiezace_Click);
    mnuKontrahenciWCzasie = addMenuEntry(mnuKontrahentWydruk, "mnuKontrahenciWCzasie", "frmMain149",
                                         "Kontrahenci w &czasie", &frmMain::mnuKontrahenciWCzasie_Click);
    // Only now do both sets of six actions exist, so one loop can connect them. Each lambda holds
    // its own copy of i and turns it into a period at the moment of the click.
    for (int i = 0; i < 6; ++i) {
        connect(mnuTransakcjeBiezacy[i], &QAction::triggered, this,
                [this, i] { mnuTransakcjeBiezacy_Click(PeriodKinds(i)); });
        connect(mnuTransferyBiezacy[i], &QAction::triggered, this,
                [this, i] { mnuTransferyBiezacy_Click(PeriodKinds(i)); });
    }
}

void frmMain::createSettingsAndHelpMenus(QMenuBar* bar)
{
    mnuUstawienia = addMenu(bar, "mnuUstawienia", "frmMain150", "&Ustawienia");
    mnuUstawieniaUzytkownika = addMenuEntry(mnuUstawienia, "mnuUstawieniaUzytkownika", "frmMain151",
                                            "&Ustawienia użytkownika", &frmMain::mnuUstawieniaUzytkownika_Click);
    mnuUstawieniaKolorow = addMenuEntry(mnuUstawienia, "mnuUstawieniaKolorow", "frmMain152", "&Kolory",
                                        &frmMain::mnuUstawieniaKolorow_Click);
    mnuKonfiguracja =
        addMenuEntry(mnuUstawienia, "mnuKonfiguracja", "frmMain153", "Ko&nfiguracja", &frmMain::mnuKonfiguracja_Click);
    mnuKreator = addMenuEntry(mnuUstawienia, "mnuKreator", "frmMain154", "K&reator", &frmMain::mnuKreator_Click);
    mnuZmianaDaty = addMenuEntry(mnuUstawienia, "mnuZmianaDaty", "frmMain155", "&Zmiana daty bieżącej",
                                 &frmMain::mnuZmianaDaty_Click);

    mnuPomocMain = addMenu(bar, "mnuPomocMain", "frmMain156", "&Pomoc");
    mnuPomoc = addMenuEntry(mnuPomocMain, "mnuPomoc", "frmMain157", "&Pomoc", &frmMain::mnuPomoc_Click);
    mnuPomocPodstawowa = addMenuEntry(mnuPomocMain, "mnuPomocPodstawowa", "frmMain158", "P&odstawowa pomoc",
                                      &frmMain::mnuPomocPodstawowa_Click);
    mnuUstawieniaInternetowe = addMenuEntry(mnuPomocMain, "mnuUstawieniaInternetowe", "frmMain159",
                                            "&Ustawienia internetowe", &frmMain::mnuUstawieniaInternetowe_Click);
    mnuZadajPytanie =
        addMenuEntry(mnuPomocMain, "mnuZadajPytanie", "frmMain160", "&Zadaj pytanie", &frmMain::mnuZadajPytanie_Click);
    // The separator is made by the menu and not by addMenuEntry. It has no text and so does not
    // enter the list of localised actions.
    mnuSeparator = mnuPomocMain->addSeparator();
    mnuSeparator->setObjectName(QStringLiteral("mnuSeparator"));
    mnuOProgramie =
        addMenuEntry(mnuPomocMain, "mnuOProgramie", "frmMain163", "O programie", &frmMain::mnuOProgramie_Click);

    mnuKoniecPracy = addMenuEntry(bar, "mnuKoniecPracy", "frmMain164", "Koniec prac&y", &frmMain::mnuKoniecPracy_Click);
}

// ---- Openers ------------------------------------------------------------------------

void frmMain::MainNewIncome()
{
    // Record id 0 stands for a new entry. Without it the editor would find the id left by the last
    // entry that was edited. ListSource is not touched here: the caller must have set it to done
    // or planned first.
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Income;
    // Kind 1 is income and 2 is expense, for templates as well as for categories. Both are set
    // together, so that what can be picked from within the editor fits the record type.
    HandOver.Picked.CurrentTemplate.Kind = 1;
    HandOver.Picked.CurrentCategory.Kind = 1;
    Show(FormNames::frmEdycjaTransakcji);
}

void frmMain::MainNewExpense()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    // Both kinds must agree with the record type above; a 1 left over from a new income would
    // offer income templates or categories for an expense.
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmEdycjaTransakcji);
}

// A receipt is prepared exactly like a new expense, with the same record type and kinds, and only
// the window differs. As with the other openers, ListSource is left to the caller.
void frmMain::MainNewReceipt()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Expense;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmParagon);
}

void frmMain::MainNewTransfer()
{
    HandOver.Editor.EditRecordId = 0;
    HandOver.Editor.EditRecordType = EditRecordTypes::Transfer;
    // A transfer has an id of its own besides the record id, and both must be 0 for a new one. It
    // has no category, so no kinds are set.
    HandOver.Editor.EditTransferId = 0;
    Show(FormNames::frmEdycjaTransakcjiWewnetrznej);
}

// The entity browsers place themselves just below the top of the main window.
void frmMain::setChildWindowPosition()
{
    // The frame is measured afresh at every call because the main window may have been moved
    // since. It includes the title bar, so the offset counts from the outer edge.
    const QRect frame = frameGeometry();
    // The browsers expect twips, so the pixels are converted before 300 is added. At 15 twips to
    // the pixel, a frame top of 100 pixels gives 1500 + 300 = 1800.
    HandOver.Browser.ChildWindowTop = Twips(frame.top()) + 300;
    HandOver.Browser.ChildWindowLeft = Twips(frame.left());
}

void frmMain::MainOpenIncomeCategories()
{
    setChildWindowPosition();
    // The picked category is shared with other windows. The category reports, for example, leave
    // the code "Root" in it, which would otherwise still stand when the browser opens.
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 1;
    // BrowserMode is shared by the browsers of categories, accounts and counterparties, so each
    // opener has to set it again and cannot rely on what the last one left.
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKategorii);
}

void frmMain::MainOpenExpenseCategories()
{
    setChildWindowPosition();
    HandOver.Picked.CurrentCategory.Code.clear();
    // This kind is all that sets the expense browser apart from the income browser: both use the
    // same window.
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKategorii);
}

void frmMain::MainOpenAccounts()
{
    setChildWindowPosition();
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKont);
    // StanKont must come after the window has closed, as accounts may have been changed in it. It
    // runs however the window was left, since no result is asked for.
    StanKont();
}

void frmMain::MainOpenCounterparties()
{
    setChildWindowPosition();
    HandOver.Browser.BrowserMode = BrowserModes::Manage;
    HandOver.Browser.DetailsPanelOpen = 1;
    Show(FormNames::frmPrzegladKontrahentow);
}

// The row stripes of the four lists in the list colours of the settings.
void frmMain::restripeLists()
{
    // The four lists must already exist. The two colours are read from SetupCopy at each call, so
    // a changed setting shows as soon as this runs again.
    for (QTreeView* list : {lvwTransakcje, lvwZaplanowane, lvwWewnetrzne, lvwWewnetrzneZaplanowane})
        ColourListViewRows(list, SetupCopy.listajeden, SetupCopy.listadwa);
}

void frmMain::MainOpenSettings() { Show(FormNames::frmUstawienia); }

void frmMain::MainOpenColours()
{
    Show(FormNames::frmKolory);
    // Confirmed or not, the lists take the list colours as they now stand.
    restripeLists();
}

// ---- Menu entries -------------------------------------------------------------------

void frmMain::mnuPrzychod_Click()
{
    // The openers for new entries are shared by done and planned ones, and ListSource is what
    // tells the two apart. It must be set before the opener is called, because the opener shows
    // the window at once.
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewIncome();
}

void frmMain::mnuWydatek_Click()
{
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewExpense();
}

void frmMain::mnuTransakcjaWewnetrzna_Click()
{
    HandOver.Editor.ListSource = ListSources::Done;
    MainNewTransfer();
}

void frmMain::mnuPrzychodZaplanowany_Click()
{
    // Apart from this value the path is that of a done income: the same opener, the same record
    // type and the same window.
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewIncome();
}

void frmMain::mnuWydatekZaplanowany_Click()
{
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewExpense();
}

void frmMain::mnuTransakcjaWewnetrznaZaplanowana_Click()
{
    HandOver.Editor.ListSource = ListSources::Planned;
    MainNewTransfer();
}

void frmMain::mnuKalendarz_Click() { Show(FormNames::frmKalendarz); }

// The entry stays hidden while periodic transactions are not carried out.
void frmMain::mnuOkresowe_Click() { Show(FormNames::frmOkresowe); }

void frmMain::mnuSzablonyPrzychody_Click()
{
    // The template window takes its starting state from the shared variables, so the selections
    // left by earlier windows are emptied one by one: category, account and template.
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 1;
    HandOver.Picked.CurrentAccount.Id = 0;
    // The kind of the template and the kind of the category are two separate variables and must
    // agree. Here both are 1 for income; the entry for expenses sets both to 2.
    HandOver.Picked.CurrentTemplate.Kind = 1;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyZewnetrzne);
}

void frmMain::mnuSzablonyWydatki_Click()
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentCategory.Code.clear();
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Picked.CurrentTemplate.Kind = 2;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyZewnetrzne);
}

// Templates of transfers have a window of their own and no income or expense kind, so only the
// mode and the picked template are set.
void frmMain::mnuSzablonyWewnetrzne_Click()
{
    HandOver.Browser.TemplateListMode = TemplateListModes::Manage;
    HandOver.Picked.CurrentTemplate.Id = 0;
    Show(FormNames::frmSzablonyWewnetrzne);
}

void frmMain::mnuKategoriePrzychodow_Click() { MainOpenIncomeCategories(); }
void frmMain::mnuKategorieWydatkow_Click() { MainOpenExpenseCategories(); }
void frmMain::mnuKonta_Click() { MainOpenAccounts(); }
void frmMain::mnuKontrahent_Click() { MainOpenCounterparties(); }
void frmMain::mnuSymulacjaOszczednosciKategorii_Click() { Show(FormNames::frmKategorieOszczednosci); }

void frmMain::mnuPrzelew_Click()
{
    // An empty transfer order: no counterparty, no planned item.
    HandOver.TransferSlip.CounterpartyId = 0;
    HandOver.TransferSlip.ScheduledId = 0;
    Show(FormNames::frmEdycjaPrzelewu);
}

// The list reports of done entries of one period, oldest first.
void frmMain::showListReport(PeriodKinds periodKind, bool transfers)
{
    // The period is worked out at the click and not when the menu is made, so it follows the
    // current date even if the program stays open for long.
    HandOver.Period.PeriodFilter = BuildPeriodFilter(periodKind);
    if (!transfers) {
        // The filter is emptied before WithinPeriod reads it. In the other order, conditions from
        // an earlier filter would narrow the report. The emptied filter and its caption stay in
        // the shared state after the report has closed.
        HandOver.Browser.TransactionFilter.Filter = {};
        HandOver.Browser.TransactionFilter.Caption =
            GetText(QStringLiteral("frmMain198"), QStringLiteral("Wykonane transakcje"));
        HandOver.Report.ReportState.ListedEntries =
            WithinPeriod(HandOver.Browser.TransactionFilter.Filter, HandOver.Period.PeriodFilter);
        // Only one of the two lists is filled at a time: the transactions empty the transfers, and
        // the branch below does the reverse. What an earlier report left therefore cannot be
        // mistaken for the present one.
        HandOver.Report.ReportState.ListedTransfers.reset();
        HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
        Show(FormNames::frmRaportTransakcji);
    } else {
        HandOver.Browser.TransferFilter.Filter = {};
        HandOver.Browser.TransferFilter.Caption = GetText(QStringLiteral("frmMain199"), QStringLiteral("Transfery"));
        HandOver.Report.ReportState.ListedTransfers =
            WithinPeriod(HandOver.Browser.TransferFilter.Filter, HandOver.Period.PeriodFilter);
        HandOver.Report.ReportState.ListedEntries.reset();
        HandOver.Report.ReportState.ListedOrder = ListOrder::OldestFirst;
        Show(FormNames::frmRaportTransakcjiWewnetrznych);
    }
}

void frmMain::mnuTransakcjeBiezacy_Click(PeriodKinds kind)
{
    // Kinds outside the span from All to Year open nothing and raise no message. Both ends are
    // included, so the six menu entries pass, as does the week that button 13 asks for.
    if (kind >= PeriodKinds::All && kind <= PeriodKinds::Year)
        showListReport(kind, false);
}

void frmMain::mnuTransferyBiezacy_Click(PeriodKinds kind)
{
    if (kind >= PeriodKinds::All && kind <= PeriodKinds::Year)
        showListReport(kind, true);
}

// The current-month reports of the menu are summaries of everything: a
// detailed report or a counterparty chosen in an earlier window does not
// narrow them.
void frmMain::mnuKontaBiezace_Click()
{
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaport);
}

void frmMain::mnuWydrukKontWCzasie_Click()
{
    // Unlike the report of the current month, this one is given no period here, and PeriodFilter
    // keeps what it held before.
    HandOver.Report.ReportState.AccountsMode = QStringLiteral("R");
    Show(FormNames::frmRaportKontaWCzasie);
}

void frmMain::mnuKategoriePrzychodowBiezace_Click()
{
    // The browsers clear the category code, while the reports set it to "Root". The code is the
    // same for income and expenses, so Kind alone decides which of the two is reported.
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 1;
    // The filter is built before the window opens, since Show does not come back until the report
    // is closed.
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKategorii);
}

void frmMain::mnuKategoriePrzychodowWCzasie_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 1;
    // The reports over time set neither PeriodFilter nor Detailed, so both still hold the values
    // of the last report after this call.
    Show(FormNames::frmRaportKategorieWCzasie);
}

void frmMain::mnuKategorieWydatkowBiezace_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKategorii);
}

void frmMain::mnuKategorieWydatkowWCzasie_Click()
{
    HandOver.Picked.CurrentCategory.Code = QStringLiteral("Root");
    HandOver.Picked.CurrentCategory.Kind = 2;
    Show(FormNames::frmRaportKategorieWCzasie);
}

// The summary's title is the working date's month, the later of the two it compares.
void frmMain::showSummaryReport(int kind)
{
    // Kind is 1 for income and 2 for expenses, as handed in by the two entries below; it is not
    // checked here.
    HandOver.Picked.CurrentCategory.Kind = kind;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    Show(FormNames::frmRaportSumaryczny);
}

void frmMain::mnuSumarycznyPrzychodow_Click() { showSummaryReport(1); }
void frmMain::mnuSumarycznyWydatkow_Click() { showSummaryReport(2); }

void frmMain::mnuKontrahenciBiezace_Click()
{
    // Id 0 means that no counterparty is chosen, so the report covers all of them.
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Period.PeriodFilter = BuildPeriodFilter(PeriodKinds::Month);
    HandOver.Report.ReportState.Detailed = false;
    Show(FormNames::frmRaportKontrahenta);
}

void frmMain::mnuKontrahenciWCzasie_Click()
{
    HandOver.Picked.CurrentCounterparty.Id = 0;
    Show(FormNames::frmRaportKontrahentaWCzasie);
}
void frmMain::mnuUstawieniaUzytkownika_Click() { MainOpenSettings(); }
void frmMain::mnuUstawieniaKolorow_Click() { MainOpenColours(); }
void frmMain::mnuKonfiguracja_Click() { Show(FormNames::frmKonfiguracja); }
void frmMain::mnuZmianaDaty_Click() { Show(FormNames::frmZmianaDaty); }
void frmMain::mnuPomoc_Click() { OpenHelp(); }
void frmMain::mnuPomocPodstawowa_Click() { Show(FormNames::frmKreatorPomoc); }
void frmMain::mnuUstawieniaInternetowe_Click() { Show(FormNames::frmUstawieniaInternetowe); }
void frmMain::mnuZadajPytanie_Click() { Show(FormNames::frmZadajPytanie); }
void frmMain::mnuOProgramie_Click() { Show(FormNames::frmOProgramie); }
// This entry leads straight to MainUnloadSelf, while the exit button of the command bar asks its
// own question first.
void frmMain::mnuKoniecPracy_Click() { MainUnloadSelf(); }

// ---- Command bar ----------------------------------------------------------------------

void frmMain::cmdMenu_Click(int index)
{
    // The focus is moved off the clicked button before anything opens, so its focus border
    // disappears and whatever held the focus has lost it by then. It is done for every index, even
    // one without a case.
    chowacz->setFocus();
    // The numbers have to match the icons and the tips set up above. Button 3, for example, has
    // the tip of frmMain88, a planned income, and case 3 opens just that.
    switch (index) {
    case 0:
        mnuPrzychod_Click();
        break;
    case 1:
        mnuWydatek_Click();
        break;
    case 2:
        mnuTransakcjaWewnetrzna_Click();
        break;
    case 3:
        mnuPrzychodZaplanowany_Click();
        break;
    case 4:
        mnuWydatekZaplanowany_Click();
        break;
    case 5:
        mnuTransakcjaWewnetrznaZaplanowana_Click();
        break;
    case 6:
        mnuSzablonyPrzychody_Click();
        break;
    case 7:
        mnuSzablonyWydatki_Click();
        break;
    case 8:
        mnuSzablonyWewnetrzne_Click();
        break;
    case 9:
        // Cases 9 to 12 call the openers directly. The menu entries of the same windows do nothing
        // but call them too, so both ways behave alike.
        MainOpenIncomeCategories();
        break;
    case 10:
        MainOpenExpenseCategories();
        break;
    case 11:
        MainOpenAccounts();
        break;
    case 12:
        MainOpenCounterparties();
        break;
    case 13:
        // The Polish edition prints transfer orders; the other lists this week's transactions.
        if (Env.EditionLanguage == 1)
            mnuPrzelew_Click();
        else
            mnuTransakcjeBiezacy_Click(PeriodKinds::Week);
        break;
    case 14:
        mnuZmianaDaty_Click();
        break;
    case 15:
        MainOpenSettings();
        break;
    case 16:
        MainOpenColours();
        break;
    case 17:
        // The calculator is opened by a function of its own and not through Show, so no shared
        // variables are prepared for it.
        OpenStandAloneCalculator(this);
        break;
    case 18:
        // Esc arrives here as well, through the click on button 18. Only the answer 2 ends the
        // program; with every other result of the message box nothing happens.
        if (MyMsgBox(GetText(QStringLiteral("frmMain208"),
                             QStringLiteral("Czy na pewno chcesz zakończyć pracę z programem?")),
                     2, GetText(QStringLiteral("frmMain209"), QStringLiteral("Koniec pracy")), 1)
            == 2)
            MainUnloadSelf();
        break;
    case 19:
        OpenHelp();
        break;
    case 20:
        mnuKalendarz_Click();
        break;
    case 21:
        openWebPage();
        break;
    case 22:
        // The other new entries get ListSource from their menu handlers. The receipt has no menu
        // entry here, so the value is set in this case, before the window opens.
        HandOver.Editor.ListSource = ListSources::Done;
        MainNewReceipt();
        break;
    // An index without a case is ignored, so a button added to cmdMenu does nothing until it gets
    // its case.
    default:
        break;
    }
}

// The vendor's web page is a text of the localisation table; only a web
// address is handed to the browser, nothing that would start a program.
void frmMain::openWebPage() { OpenWebLink(GetText(QStringLiteral("frmMain235"))); }

}  // namespace brivna
