#pragma once
// The help window: the installed help pages (HELP/ in the program folder)
// shown inside the program, so that help works without a web browser and
// without a network. It offers the contents, back and forward, follows the
// links between the pages and shows their pictures; a web or mail link goes
// to the desktop's own handler. One window serves the whole program (and
// each companion program): each request shows its page there and brings the
// window to the front.

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace brivna {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QPushButton* cmdSpisTresci = nullptr;  // the contents
    QPushButton* cmdWstecz = nullptr;      // back
    QPushButton* cmdNaprzod = nullptr;     // forward
    QPushButton* cmdZamknij = nullptr;
    QTextBrowser* txtPomoc = nullptr;

    // Shows a page file (an absolute path under HELP/).
    void ShowPage(const QString& file);
    void cmdSpisTresci_Click();
    // A link clicked in a page: another page (or a place in one) is shown
    // here; a web or mail address goes to the desktop; anything else is ignored.
    void txtPomoc_AnchorClicked(const QUrl& link);

private:
    void ShowTitle();
};

// Shows a page in the program's help window, made (over the modal window
// open now, so that it can be used while that window waits) when there is
// none, and raises it.
void ShowHelpWindow(const QString& file);
// The help window when one is open, else null.
HelpWindow* ShownHelpWindow();
// Closes and deletes the help window, if there is one.
void CloseHelpWindow();

}  // namespace brivna
