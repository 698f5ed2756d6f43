#pragma once
// The savings window: simulates a planned change of spending in the expense
// categories. Each leaf's base is what was spent on it in the base month (the
// computer's current or previous month, not the working date's); its stored
// percent (kategorie.oszczednosc) turns the base into a projection, rounded
// half to even to the cent, and each parent adds up its children's figures
// up to Root. The user applies one percent to every leaf of the selected
// subtree (of the whole tree on Root).
//
// What the window shows is kept in SavingsSnapshot (the selected key and each
// node's key, text and figures, in tree order) for the savings report.

#include "core/state/SharedState.h"
#include "core/ui/BrowserFrame.h"
#include "core/ui/FormWindow.h"

#include <array>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brivna {

// An up/down control: two small arrow buttons, one above the other.
class UpDownControl : public QWidget {
public:
    explicit UpDownControl(QWidget* parent = nullptr);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class frmKategorieOszczednosci : public FormWindow {
    Q_OBJECT
public:
    explicit frmKategorieOszczednosci(QWidget* parent = nullptr);

    // The figures of one node: the planned percent (leaves only), the base
    // and the projected amount.
    struct Figures {
        double percent = 0;
        double base = 0;
        double projection = 0;
    };

    // ---- Controls ----
    QGroupBox* Frame1 = nullptr;  // the percent
    QLineEdit* txtProcent = nullptr;
    UpDownControl* updDziesiatki = nullptr;  // ±10
    UpDownControl* updJednostki = nullptr;   // ±1
    QPushButton* cmdUstawOszczednosc = nullptr;
    QGroupBox* Frame2 = nullptr;               // the base month
    std::array<QRadioButton*, 2> optBazowy{};  // (0) this month, (1) the previous month
    QLabel* Label1 = nullptr;                  // the search label
    QLineEdit* txtKlucz = nullptr;
    QPushButton* cmdNastepny = nullptr;
    QPushButton* cmdRozwin = nullptr;
    QPushButton* cmdZwin = nullptr;
    BrowserTree* tvwKategorie = nullptr;
    std::array<QLabel*, 3> picIkony{};  // (0) no change, (1) increase, (2) decrease: the tree's pointer
    QLabel* lblCzekac = nullptr;
    QProgressBar* pbrPasek = nullptr;
    QGroupBox* fraOszczednosc = nullptr;
    std::array<QLabel*, 3> Label7{};          // captions of lblWykonanie
    std::array<QLabel*, 3> lblWykonanie{};    // (0) base, (1) projection, (2) change
    QLabel* Label3 = nullptr;                 // monthly
    QLabel* Label4 = nullptr;                 // quarterly
    QLabel* Label5 = nullptr;                 // yearly
    std::array<QLabel*, 3> lblOszczednosc{};  // the saving per month, quarter, year
    QLabel* lblOpisZmiany = nullptr;
    QTreeWidget* lvwPodkategorie = nullptr;  // the selected node's children
    QPushButton* cmdDrukuj = nullptr;
    QToolButton* cmdPomoc = nullptr;
    QPushButton* cmdAnuluj = nullptr;

    // The key selected again after each rebuild.
    QString SelectedNodeKey = QStringLiteral("Root");

    // ---- Operations ----
    void Form_Load();
    void Form_Activate() override;
    void LoadSavingsTree();
    void ApplySavingsPercent();
    void Info_Oszczednosc();
    // The figures of the node at a 1-based index of the tree's node collection.
    Figures FiguresOf(int index) const;

    // ---- Handlers ----
    void txtProcent_Change();
    void UpdatePercentHint();
    void updDziesiatki_UpClick() { stepPercent(10); }
    void updDziesiatki_DownClick() { stepPercent(-10); }
    void updJednostki_UpClick() { stepPercent(1); }
    void updJednostki_DownClick() { stepPercent(-1); }
    void cmdUstawOszczednosc_Click() { ApplySavingsPercent(); }
    void tvwKategorie_DblClick() { ApplySavingsPercent(); }
    void tvwKategorie_NodeClick() { Info_Oszczednosc(); }
    void optBazowy_Click();
    void txtKlucz_Change();
    void cmdNastepny_Click();
    void cmdRozwin_Click();
    void cmdZwin_Click();
    void cmdDrukuj_Click();
    void cmdPomoc_Click();
    void cmdAnuluj_Click();

    // The percents a leaf can be given: spending cut to nothing at most, or
    // raised elevenfold.
    static constexpr double LowestPercent = -100;
    static constexpr double HighestPercent = 1000;
    // The percent box read as a number in either decimal notation: empty is
    // 0; a text that is no number, or a number outside the percents above,
    // is nothing.
    static std::optional<double> ParsePercent(const QString& text);
    // A number as plain text: no grouping, no trailing zeros, the locale's separator.
    static QString PlainNumber(double value);
    // A leaf's projection: the base (to the cent) changed by the percent,
    // rounded half to even to the cent on the decimal figures themselves.
    static double ProjectedAmount(double base, double percent);
    // The change from base to projection in per cent of the base, rounded
    // half to even to two decimals; 0 for a base of 0.
    static double ChangePercent(double base, double projection);

private:
    void stepPercent(double step);
    void selectSearchHit(int index);
    bool searchMatches(int index, const QString& upperText) const;
    void fillSnapshot();

    std::vector<Figures> figures_;  // by node index - 1
};

}  // namespace brivna
