/*
 * Shows the installed help pages in a single reusable dialog with its own history buttons.
 * ShowHelpWindow creates the dialog or moves it under the current modal window, then loads the
 * page. Clicked links come back to the dialog, which opens help files in place, hands mail and web
 * addresses to other functions and ignores the rest. Each change of page also renews the window
 * title.
 */
#include "core/platform/HelpWindow.h"

#include "core/data/Database.h"
#include "core/data/Texts.h"
#include "core/platform/HelpFile.h"
#include "core/platform/WebLinks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace brivna {

namespace {

// Becomes null by itself when the window is destroyed, whether by closing, by CloseHelpWindow or
// along with its parent, so the next request builds a new one.
QPointer<HelpWindow> shownWindow;

// True for a file of the installed help (the links of the pages lead nowhere else).
bool IsHelpFile(const QUrl& address)
{
    if (!address.isLocalFile())
        return false;
    // Canonical paths resolve ".." and symbolic links before the comparison, and are empty for
    // what does not exist, so a link to a missing page fails the test. The added slash keeps out a
    // sibling folder such as HELP2.
    const QString helpFolder = QDir(QDir(ProgramFolder()).filePath(QStringLiteral("HELP"))).canonicalPath();
    const QString file = QFileInfo(address.toLocalFile()).canonicalFilePath();
    return !helpFolder.isEmpty() && file.startsWith(helpFolder + u'/');
}

// A caption from the program's texts, else in the edition's language (the
// companion programs read no texts).
QString caption(const char* key, const char* polish, const char* english)
{
    return GetText(QLatin1String(key), EditionText(polish, english));
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
    // them.
    made->setAutoDefault(false);
    return made;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPomoc"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);
    resize(760, 560);

    // The layout below places and sizes the buttons.
    cmdSpisTresci = button(this, "cmdSpisTresci", caption("frmPomoc2", "&Spis treści", "&Contents"));
    cmdWstecz = button(this, "cmdWstecz", caption("frmPomoc3", "&Wstecz", "&Back"));
    cmdNaprzod = button(this, "cmdNaprzod", caption("frmPomoc4", "&Naprzód", "&Forward"));
    cmdZamknij = button(this, "cmdZamknij", caption("frmPomoc5", "Zamknij", "Close"));
    // Both start disabled because there is no history yet; the browser's availability signals
    // connected below switch them from then on.
    cmdWstecz->setEnabled(false);
    cmdNaprzod->setEnabled(false);
    txtPomoc = new QTextBrowser(this);
    txtPomoc->setObjectName(QStringLiteral("txtPomoc"));
    // Links are followed here, so that only help pages open inside the window.
    txtPomoc->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdSpisTresci, cmdWstecz, cmdNaprzod})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(cmdZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtPomoc);

    connect(cmdSpisTresci, &QPushButton::clicked, this, &HelpWindow::cmdSpisTresci_Click);
    connect(cmdWstecz, &QPushButton::clicked, txtPomoc, &QTextBrowser::backward);
    connect(cmdNaprzod, &QPushButton::clicked, txtPomoc, &QTextBrowser::forward);
    connect(cmdZamknij, &QPushButton::clicked, this, &QDialog::close);
    connect(txtPomoc, &QTextBrowser::backwardAvailable, cmdWstecz, &QPushButton::setEnabled);
    connect(txtPomoc, &QTextBrowser::forwardAvailable, cmdNaprzod, &QPushButton::setEnabled);
    connect(txtPomoc, &QTextBrowser::anchorClicked, this, &HelpWindow::txtPomoc_AnchorClicked);
    connect(txtPomoc, &QTextBrowser::sourceChanged, this, &HelpWindow::ShowTitle);
    // No page has been loaded yet, so this first call sets the plain help caption.
    ShowTitle();
}

void HelpWindow::ShowPage(const QString& file) { txtPomoc->setSource(QUrl::fromLocalFile(file)); }

void HelpWindow::cmdSpisTresci_Click()
{
    const QString contents = HelpFile();
    if (!contents.isEmpty())
        ShowPage(contents);
}

void HelpWindow::txtPomoc_AnchorClicked(const QUrl& link)
{
    // Links in a page may be relative: "a.html" clicked in HELP/index.html becomes HELP/a.html,
    // which the folder test needs as a full address.
    const QUrl address = txtPomoc->source().resolved(link);
    const QString scheme = address.scheme().toLower();
    if (IsHelpFile(address))
        txtPomoc->setSource(address);
    else if (scheme == QLatin1String("mailto"))
        OpenMailLink(address.toString());
    else if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        OpenWebLink(address.toString());
}

// "Help - <the page's title>".
void HelpWindow::ShowTitle()
{
    const QString help = caption("frmPomoc1", "Pomoc", "Help");
    const QString page = txtPomoc->documentTitle();
    setWindowTitle(page.isEmpty() ? help : help + QStringLiteral(" - ") + page);
}

void ShowHelpWindow(const QString& file)
{
    // A window shown modally blocks every window but its own children.
    QWidget* owner = QApplication::activeModalWidget();
    if (shownWindow && shownWindow->parentWidget() != owner) {
        // Reparenting keeps the open page and its history. Passing the present flags keeps it a
        // separate window, since setParent without them would embed it in the owner; the call also
        // hides it, so the show() below is needed.
        shownWindow->setParent(owner, shownWindow->windowFlags());
    } else if (!shownWindow) {
        shownWindow = new HelpWindow(owner);
        // Closing would otherwise only hide the dialog, and the pointer would stay set.
        shownWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    shownWindow->ShowPage(file);
    shownWindow->show();
    shownWindow->raise();
    shownWindow->activateWindow();
}

HelpWindow* ShownHelpWindow() { return shownWindow; }

// With no window open the pointer is null and the delete does nothing.
void CloseHelpWindow() { delete shownWindow.data(); }

}  // namespace brivna
