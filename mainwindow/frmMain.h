#pragma once
// The main window: the latest and next transactions and transfers, the
// balances and the month's totals, the chart, the planned-items panel, the
// scrolling review of due items, the notepad, the menu bar and the command bar.
//
// The handlers are split by topic over several source files:
//   frmMain.cpp            the areas in order, the banner, the logo, the name
//                          days and status bar, loading, activation, closing
//   frmMain_Layout.cpp     the layout on resize
//   frmMain_Lists.cpp      the four lists, the planned-items panel, list commands
//   frmMain_Balances.cpp   the balance panel (month totals) and the chart panel
//   frmMain_Review.cpp     the scrolling review of due items
//   frmMain_Menu.cpp       the command bar and the menu bar, and their entries
// Each file makes its area's controls, connects them and gives them their texts.
//   frmMain_Search.cpp     the free-text search
//   frmMain_StartOver.cpp  starting over with the wizard
//   frmMain_Notepad.cpp    the notepad

#include "core/data/Database.h"
#include "core/state/HandOverCodes.h"
#include "core/ui/MainWindowLink.h"

#include <QDate>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <vector>

class QAction;
class QChartView;
class QFrame;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;

namespace brivna {

class EntryListModel;
class TransferListModel;

// A label that reports clicks: the clickable labels and the picture boxes.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The label of the scrolling review. Each step moves it, and Qt then
// scrolls what is on the screen and paints only the row the move uncovered.
// The label draws such a row from a picture of its whole self, taken before
// the step when its text, size or looks have changed, instead of laying out
// and drawing all of its text again at every step.
class ReviewLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Takes the picture anew when the label has changed since the last one.
    void takePicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the picture was taken of.
    struct Look {
        QString text;
        QSize size;
        qint64 palette = 0;
        QFont font;
        const QStyle* style = nullptr;
        qreal pixelRatio = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        bool filled = false;  // autoFillBackground
        bool enabled = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    QPixmap picture_;
    Look pictureLook_;
    bool takingPicture_ = false;
};

// What the layout places for one window size, in twips. Positions inside a
// frame are measured from the frame.
struct MainLayoutInput {
    int clientWidth = 0;   // the width of the window's inner area
    int width = 0;         // the window's outer width
    int height = 0;        // the window's outer height
    int offsetHeight = 0;  // LayoutOffsetHeight
};

struct MainLayout {
    int width = 0, height = 0;  // the window's size after the minimum is applied
    int W = 0, L = 0, R = 0;
    // The four lists, their headings and "more" icons.
    int leftListLeft = 0, rightListLeft = 0;
    std::array<double, 7> leftColumns{};   // column widths of the income/expense lists
    std::array<double, 5> rightColumns{};  // column widths of the transfer lists
    int picWiecejLeftColumn = 0, picWiecejRightColumn = 0;
    // The name-day label.
    int lblImieninyTop = 0, lblImieninyWidth = 0;
    // The middle row.
    int fraWykresWidth = 0, chartWidth = 0;
    int fraZaplanowaneLeft = 0, fraZaplanowaneWidth = 0;
    int fraReklamaLeft = 0, fraReklamaWidth = 0;
    double imgReklamaLeft = 0;
    // The bottom panel (laid out only when bottomVisible).
    bool bottomVisible = false;
    bool picLogoVisible = false;
    int fraBottomWidth = 0, fraBottomHeight = 0;
    int lblLogoTop = 0, lblLogo1Top = 0, logoLineY = 0;
    double txtNotatnikLeft = 0, txtNotatnikWidth = 0;
    int txtNotatnikHeight = 0;
    double cmdNotatnikLeft = 0;
    double lblPoradaDniaWidth = 0, cmdPoradaLeft = 0;
    int lblPoradaDniaTop = 0;
};

// The layout of the main window for one size: a pure function of the size.
MainLayout ComputeMainLayout(const MainLayoutInput& input);

class frmMain : public QMainWindow, public MainWindowRefresh {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Twips between the window's outer size and its inner area, as a
    // classic window frame with a caption bar and a one-line menu bar has them.
    static constexpr int FrameWidthTwips = 120;
    static constexpr int FrameHeightTwips = 675;
    // The name-day band's height, in twips, where the client area has room for it.
    static constexpr int NameDayBandHeight = 255;
    // The smallest outer size the layout keeps the window at.
    static constexpr int MainMinimumWidth = 11235;
    static constexpr int MainMinimumHeight = 8610;

    // ---- Public operations (refresh of the main window) ----
    void OdswiezMain() override;
    void OdswiezMainZaplanowane() override;
    void OdswiezMainWewnetrzne() override;
    void OdswiezMainWewnetrzneZaplanowane() override;
    void StanKont() override;
    void ShowNameDays(const QDate& day) override;

    // ---- Loading, activation, closing ----
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    // Saves the notepad, closes the data file, unloads the other windows and
    // rewrites the reminder file; false when the user chose to stay.
    bool Form_Unload();
    void MainUnloadSelf();
    // The banner does nothing.
    void fraReklama_Click();
    void fraReklama_DblClick();
    void imgReklama_Click(int index);
    void imgReklama_DblClick(int index);

    // The size the layout sees: the inner area and the outer size in twips.
    MainLayoutInput layoutInput() const;

    // ---- The four lists and the planned panel ----
    void MainShowScheduledTotals();
    void lvwTransakcje_DblClick();
    void lvwZaplanowane_DblClick();
    void lvwWewnetrzne_DblClick();
    void lvwWewnetrzneZaplanowane_DblClick();
    void lvwTransakcje_KeyDown(int keyCode, int shift);
    void lvwZaplanowane_KeyDown(int keyCode, int shift);
    void lvwWewnetrzne_KeyDown(int keyCode, int shift);
    void lvwWewnetrzneZaplanowane_KeyDown(int keyCode, int shift);
    // button: 1 left, 2 right, 4 middle; x, y in the list's viewport, pixels.
    void lvwTransakcje_MouseDown(int button, int shift, int x, int y);
    void lvwZaplanowane_MouseDown(int button, int shift, int x, int y);
    void lvwWewnetrzne_MouseDown(int button, int shift, int x, int y);
    void lvwWewnetrzneZaplanowane_MouseDown(int button, int shift, int x, int y);
    void mnuNiewidTransakcjeOpcje_Click(int index);
    void mnuNiewidWewnetrzneOpcje_Click(int index);
    void tmrBugTransakcje_Timer();
    void tmrBugWewnetrzne_Timer();
    void picWiecej_Click(int index);
    void lblTransakcje_Click();
    void lblZaplanowane_Click();
    void lblWewnetrzne_Click();
    void lblWewnetrzneZaplanowane_Click();
    void picZaplanowane_Click(int index);
    void lblLupka_Click(int index);
    void lblStanObrotow_Click(int index);
    void lblStanKont_Click(int index);
    void MainBrowseTransactions();
    void MainBrowseTransfers();
    void MainDeleteTransaction();
    void MainDeleteScheduled();
    void MainDeleteTransfer();
    void MainDeleteScheduledTransfer();

    // ---- Balances, month totals, chart ----
    bool MainAccumulateBalances();  // false when the balances could not be read
    void MainDrawChart();
    void cmdWykres_Click(int index);
    void chartMain_Click();
    void chartMain_DblClick();

    // ---- Review of due items ----
    void MainBuildReminderText();
    static QString MainQuoteIfNotEmpty(const QString& text);
    void tmrPoradaDnia_Timer();
    void cmdPorada_Click(int index);
    void tmrDzien_Timer();

    // ---- Menu entries ----
    void mnuPrzychod_Click();
    void mnuWydatek_Click();
    void mnuTransakcjaWewnetrzna_Click();
    void mnuPrzychodZaplanowany_Click();
    void mnuWydatekZaplanowany_Click();
    void mnuTransakcjaWewnetrznaZaplanowana_Click();
    void mnuKalendarz_Click();
    void mnuOkresowe_Click();
    void mnuSzablonyPrzychody_Click();
    void mnuSzablonyWydatki_Click();
    void mnuSzablonyWewnetrzne_Click();
    void mnuKategoriePrzychodow_Click();
    void mnuKategorieWydatkow_Click();
    void mnuKonta_Click();
    void mnuKontrahent_Click();
    void mnuSymulacjaOszczednosciKategorii_Click();
    void mnuPrzelew_Click();
    void mnuTransakcjeBiezacy_Click(PeriodKinds kind);
    void mnuTransferyBiezacy_Click(PeriodKinds kind);
    void mnuKontaBiezace_Click();
    void mnuWydrukKontWCzasie_Click();
    void mnuKategoriePrzychodowBiezace_Click();
    void mnuKategoriePrzychodowWCzasie_Click();
    void mnuKategorieWydatkowBiezace_Click();
    void mnuKategorieWydatkowWCzasie_Click();
    // The summary of the working date's month against the month before, for
    // the income or the expense categories.
    void mnuSumarycznyPrzychodow_Click();
    void mnuSumarycznyWydatkow_Click();
    void mnuKontrahenciBiezace_Click();
    void mnuKontrahenciWCzasie_Click();
    void mnuUstawieniaUzytkownika_Click();
    void mnuUstawieniaKolorow_Click();
    void mnuKonfiguracja_Click();
    void mnuKreator_Click();
    void mnuZmianaDaty_Click();
    void mnuPomoc_Click();
    void mnuPomocPodstawowa_Click();
    void mnuUstawieniaInternetowe_Click();
    void mnuZadajPytanie_Click();
    void mnuOProgramie_Click();
    void mnuKoniecPracy_Click();
    // The command bar.
    void cmdMenu_Click(int index);

    // Openers shared by menu entries, buttons and context menus.
    void MainNewIncome();
    void MainNewExpense();
    void MainNewReceipt();
    void MainNewTransfer();
    void MainOpenIncomeCategories();
    void MainOpenExpenseCategories();
    void MainOpenAccounts();
    void MainOpenCounterparties();
    void MainOpenSettings();
    void MainOpenColours();

    // ---- Search ----
    void cmdSzukaj_Click();
    void txtSzukaj_GotFocus();

    // ---- Notepad ----
    void cmdNotatnik_Click(int index);
    bool MainSaveNotepad();
    // Asks whether to close although the notepad could not be stored.
    bool MainCloseWithoutNotepad();
    static constexpr int NotepadMaxLength = 2000;

    // ---- Controls ----
    // Balance panel.
    QFrame* fraBilans = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblMiesiac = nullptr;
    std::array<ClickLabel*, 2> lblStanObrotow{};
    QLabel* lblPrzychody = nullptr;
    QLabel* lblWydatki = nullptr;
    QLabel* lblBilans = nullptr;
    std::array<ClickLabel*, 6> lblStanKont{};
    std::array<QLabel*, 7> lblKonto{};  // indices 1 to 6 (the account kind)
    QLabel* lblSuma = nullptr;
    std::array<QFrame*, 8> fraKolory{};
    // Chart panel.
    QFrame* fraWykres = nullptr;
    QChartView* chartMain = nullptr;
    std::array<QPushButton*, 5> cmdWykres{};
    QLabel* lblWykres = nullptr;
    // Planned-items panel.
    QFrame* fraZaplanowane = nullptr;
    std::array<QLabel*, 2> lblRamkaZaplanowane{};
    std::array<ClickLabel*, 4> picZaplanowane{};
    std::array<ClickLabel*, 4> lblLupka{};
    std::array<QLabel*, 2> imgAlarmy{};
    QLabel* lblZaplanowanePrzychody = nullptr;
    QLabel* lblZaleglePrzychody = nullptr;
    QLabel* lblZaplanowaneWydatki = nullptr;
    QLabel* lblZalegleWydatki = nullptr;
    // The four lists with their headings.
    QTreeView* lvwTransakcje = nullptr;
    QTreeView* lvwZaplanowane = nullptr;
    QTreeView* lvwWewnetrzne = nullptr;
    QTreeView* lvwWewnetrzneZaplanowane = nullptr;
    ClickLabel* lblTransakcje = nullptr;
    ClickLabel* lblZaplanowane = nullptr;
    ClickLabel* lblWewnetrzne = nullptr;
    ClickLabel* lblWewnetrzneZaplanowane = nullptr;
    std::array<ClickLabel*, 4> picWiecej{};
    QLabel* picTransakcje = nullptr;  // stripe surfaces of the list pairs
    QLabel* picWewnetrzne = nullptr;
    // Command bar.
    QFrame* picMenu = nullptr;
    std::array<QToolButton*, 23> cmdMenu{};
    QLineEdit* txtSzukaj = nullptr;
    QToolButton* cmdSzukaj = nullptr;
    QTimer* tmrReklama = nullptr;
    // Bottom panel: review, notepad, logo.
    QFrame* fraBottom = nullptr;
    ReviewLabel* lblPoradaDnia = nullptr;
    std::array<QToolButton*, 4> cmdPorada{};
    QLabel* lblNotatki = nullptr;
    QPlainTextEdit* txtNotatnik = nullptr;
    std::array<QToolButton*, 3> cmdNotatnik{};
    QFrame* fraLogo = nullptr;
    QLabel* picLogo = nullptr;
    QFrame* LogoLine = nullptr;
    QLabel* lblLogo = nullptr;
    QLabel* lblLogo1 = nullptr;
    // Directly on the window.
    QLabel* lblImieniny = nullptr;
    QStatusBar* sbrStatus = nullptr;
    QPushButton* chowacz = nullptr;
    QTimer* tmrPoradaDnia = nullptr;
    QTimer* tmrBugTransakcje = nullptr;
    QTimer* tmrBugWewnetrzne = nullptr;
    QTimer* tmrDzien = nullptr;
    QFrame* fraReklama = nullptr;
    std::array<ClickLabel*, 3> imgReklama{};

    // ---- Menus ----
    QMenu* mnuTransakcja = nullptr;
    QAction* mnuPrzychod = nullptr;
    QAction* mnuWydatek = nullptr;
    QAction* mnuTransakcjaWewnetrzna = nullptr;
    QMenu* mnuTransakcjaZaplanowana = nullptr;
    QAction* mnuPrzychodZaplanowany = nullptr;
    QAction* mnuWydatekZaplanowany = nullptr;
    QAction* mnuTransakcjaWewnetrznaZaplanowana = nullptr;
    QAction* mnuKalendarz = nullptr;
    QAction* mnuOkresowe = nullptr;
    QMenu* mnuSzablony = nullptr;
    QAction* mnuSzablonyPrzychody = nullptr;
    QAction* mnuSzablonyWydatki = nullptr;
    QAction* mnuSzablonyWewnetrzne = nullptr;
    QMenu* mnuKategorie = nullptr;
    QAction* mnuKategoriePrzychodow = nullptr;
    QAction* mnuKategorieWydatkow = nullptr;
    QAction* mnuKonta = nullptr;
    QAction* mnuKontrahent = nullptr;
    QMenu* mnuSymulacje = nullptr;
    QAction* mnuSymulacjaOszczednosciKategorii = nullptr;
    QMenu* mnuWydruki = nullptr;
    QAction* mnuPrzelew = nullptr;
    QMenu* mnuTransakcjeWydruk = nullptr;
    std::array<QAction*, 6> mnuTransakcjeBiezacy{};
    QMenu* mnuTransferyWydruk = nullptr;
    std::array<QAction*, 6> mnuTransferyBiezacy{};
    QMenu* mnuKontaWydruk = nullptr;
    QAction* mnuKontaBiezace = nullptr;
    QAction* mnuWydrukKontWCzasie = nullptr;
    QMenu* mnuKategorieWydruk = nullptr;
    QAction* mnuKategoriePrzychodowBiezace = nullptr;
    QAction* mnuKategoriePrzychodowWCzasie = nullptr;
    QAction* mnuKategorieWydatkowBiezace = nullptr;
    QAction* mnuKategorieWydatkowWCzasie = nullptr;
    QAction* mnuSumarycznyPrzychodow = nullptr;
    QAction* mnuSumarycznyWydatkow = nullptr;
    QMenu* mnuKontrahentWydruk = nullptr;
    QAction* mnuKontrahenciBiezace = nullptr;
    QAction* mnuKontrahenciWCzasie = nullptr;
    QMenu* mnuUstawienia = nullptr;
    QAction* mnuUstawieniaUzytkownika = nullptr;
    QAction* mnuUstawieniaKolorow = nullptr;
    QAction* mnuKonfiguracja = nullptr;
    QAction* mnuKreator = nullptr;
    QAction* mnuZmianaDaty = nullptr;
    QMenu* mnuPomocMain = nullptr;
    QAction* mnuPomoc = nullptr;
    QAction* mnuPomocPodstawowa = nullptr;
    QAction* mnuUstawieniaInternetowe = nullptr;
    QAction* mnuZadajPytanie = nullptr;
    QAction* mnuSeparator = nullptr;
    QAction* mnuOProgramie = nullptr;
    QAction* mnuKoniecPracy = nullptr;
    // Context menus of the lists, never on the menu bar.
    QMenu* mnuNiewidTransakcje = nullptr;
    std::array<QAction*, 5> mnuNiewidTransakcjeOpcje{};
    QMenu* mnuNiewidWewnetrzne = nullptr;
    std::array<QAction*, 4> mnuNiewidWewnetrzneOpcje{};

    // ---- Window state ----
    bool ReviewScrolling = false;
    QDate shownDay_;  // the day the figures that count from today were read for
    int LastLayoutWidth = 0;
    int LastLayoutHeight = 0;
    int PendingContextCommand = 0;  // the context-menu item chosen last
    // Balances per account kind 0 to 6 in cents, side 1 raises and side 2 lowers.
    std::array<std::array<qint64, 3>, 7> KindSums{};
    std::array<double, 7> ChartValues{};  // elements 1 to 6: balance per kind

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LocalisedAction {
        QAction* action;
        QString key;
        QString designCaption;
    };

    // The window's areas, each made with its handlers connected, and given
    // its texts, in the source file of its handlers.
    void createControls();
    void createCommandBar(QWidget* client);
    void createLists(QWidget* client);
    void createBalancePanel(QWidget* client);
    void createChartPanel(QWidget* client);
    void createPlannedPanel(QWidget* client);
    void createBanner(QWidget* client);
    void createBottomPanel(QWidget* client);
    void createReview();
    void createNotepad();
    void createWindowBands(QWidget* client);
    void createMenus();
    void createBookkeepingMenus(QMenuBar* bar);
    void createReportMenu(QMenuBar* bar);
    void createSettingsAndHelpMenus(QMenuBar* bar);
    void createListContextMenus();
    QMenu* addMenu(QWidget* parent, const char* name, const char* key, const char* designCaption);
    // An entry of a menu; its handler, when given, runs when it is chosen.
    QAction* addMenuEntry(QWidget* menu, const char* name, const char* key, const char* designCaption,
                          void (frmMain::*handler)() = nullptr);
    static int ShiftState(Qt::KeyboardModifiers modifiers);
    static int MouseButtonCode(Qt::MouseButton button);
    void applyTexts();
    void applyCommandBarTexts();
    void applyListTexts();
    void applyPlannedPanelTexts();
    void applyBalanceTexts();
    void applyReviewTexts();
    void applyNotepadTexts();
    void paintLogo();
    void setNotepadText(const QString& text);
    void limitNotepad();
    void applyLayout(const MainLayout& layout);
    // The name-day band ends where the status bar begins, however its top was
    // rounded: at each resize of the window and of its client area.
    void fitNameDayBand();
    void setChildWindowPosition();
    void restripeLists();
    void showListReport(PeriodKinds periodKind, bool transfers);
    void showSummaryReport(int kind);
    void openWebPage();

    // The rows of the four lists: done and planned entries, done and planned transfers.
    EntryListModel* doneEntries_ = nullptr;
    EntryListModel* plannedEntries_ = nullptr;
    TransferListModel* doneTransfers_ = nullptr;
    TransferListModel* plannedTransfers_ = nullptr;
    std::vector<LocalisedAction> localisedActions_;
    bool shownOnce_ = false;
    bool unloaded_ = false;
    // The notepad as loaded from the settings row or last saved: a box that
    // still shows it has nothing to save.
    QString notepadStored_;
};

}  // namespace brivna
