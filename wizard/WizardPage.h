#pragma once
// The frame of the wizard's four step pages: the side band with the logo, the
// Back, Next (Finish on the last page) and Abort buttons, and the page's place
// on the screen, which every page takes from the one that closed before it.
// A page ends with the result of the button that closed it; a page closed in
// any other way (its close box, Esc) ends as Rejected. The pages are not
// painted with the colour profile.

#include "core/ui/FormWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brivna {

// The side band of the wizard's pages: the logo and the product's name on the
// system's selection colours.
struct WizardBand {
    QLabel* band;
    QLabel* logo;
    QLabel* product;
};
WizardBand MakeWizardBand(QWidget* page, const QString& bandName, const QString& logoName);

// The wizard's trees and lists keep each node's key, as the pages name them
// ("Root", a category code, "q" and an account id...), beside its text.
QTreeWidgetItem* Keyed(QTreeWidgetItem* node, const QString& key);
QString KeyOf(const QTreeWidgetItem* node);
// The node of a key; null when there is none.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& key);

// How a step page ended (QDialog::Rejected: closed in another way).
enum WizardResult { WizardBack = 2, WizardNext, WizardAbort, WizardFinish };

// The page's size and where its own content goes, in twips.
namespace WizardLayout {
inline constexpr int Width = 10200;
inline constexpr int Height = 7800;
inline constexpr int Left = 1560;   // right of the band
inline constexpr int Right = 9960;  // the content's right edge
inline constexpr int ContentWidth = Right - Left;
inline constexpr int HintTop = 6240;  // the page's two hint lines
}  // namespace WizardLayout

class WizardPage : public FormWindow {
    Q_OBJECT
public:
    WizardPage(const QString& formName, const char* designTitle, QWidget* parent = nullptr);

    // The pages keep the system's colours.
    void Form_Activate() override {}
    void Form_Deactivate() override {}
    // Keeps the page's place for the next page.
    void done(int result) override;

    void cmdWstecz_Click();
    void cmdPrzerwij_Click();

    QLabel* Picture1;
    QLabel* imgLogo;
    QLabel* lblProdukt;
    QFrame* Line1;
    QPushButton* cmdWstecz;
    QPushButton* cmdDalej;
    QPushButton* cmdPrzerwij;

protected:
    // The captions of the three buttons from the page's keys: Back is "<<  "
    // and its text, Next its text and "  >>", Finish and Abort their text.
    struct ButtonKeys {
        const char* back;
        const char* backTip;  // none on the first step
        const char* next;
        const char* nextTip;  // none on the last step
        const char* abort;
        const char* abortTip;
    };
    void ApplyButtonCaptions(const ButtonKeys& keys, bool nextFinishes);
    // Puts the page where the last page was left, when it was.
    void TakeKeptPosition();
    void KeepPosition();
    // A label whose text ends in " >>", the page's pointer to its Next button.
    static QString WithNextPointer(const QString& text);
};

}  // namespace brivna
