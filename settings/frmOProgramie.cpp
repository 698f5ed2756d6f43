/*
 * Builds a fixed-size window in the constructor, which ends by calling Form_Load to put the texts
 * and the version number into controls that must exist by then. The two links are plain labels, so
 * their mouse events reach the form through eventFilter, which turns them into the matching
 * MouseMove and Click calls. Moves over the window itself arrive at mouseMoveEvent and end in
 * Form_MouseMove, which puts both links back to their resting look. The link targets are looked up
 * at the moment of the click.
 */
#include "settings/frmOProgramie.h"

#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Links.h"
#include "core/ui/MainIcons.h"
#include "core/ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace brivna {

frmOProgramie::frmOProgramie(QWidget* parent) : FormWindow(FormNames::frmOProgramie, parent)
{
    setWindowTitle(QStringLiteral("O programie"));
    setFixedSize(TwipsRect(0, 0, 7215, 3360).size());
    // Without tracking, Qt reports moves only while a button is held, and the links would not be
    // reset as the pointer passes over the window.
    setMouseTracking(true);

    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setGeometry(TwipsRect(240, 210, 1800, 1800));
    picLogo->setPixmap(MainIcon(MainIconKind::Logo).pixmap(Pixels(1800)));

    lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), QString(), 2250, 210, 4725, 600);
    // The title scales the label's own font, so it follows the base size: 10 points become 16.
    // This needs a font whose size is set in points.
    QFont title = lblVersion->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.6);
    lblVersion->setFont(title);

    Label1 =
        MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Odwiedź nas w internecie"), 2280, 1080, 2400, 285);
    lblwww = MakeLabel(this, QStringLiteral("lblwww"), QString(), 4740, 1080, 2235, 285);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Napisz do nas"), 2280, 1440, 2400, 285);
    lblEmail = MakeLabel(this, QStringLiteral("lblEmail"), QString(), 4740, 1440, 2235, 285);
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QString(), 2280, 1800, 4695, 285);
    for (QLabel* link : {lblwww, lblEmail}) {
        StyleAsLink(link);
        // A QLabel has no clicked signal, so the form watches the label's events itself.
        link->installEventFilter(this);
    }

    Line1 = MakeLine(this, QStringLiteral("Line1"), 240, 2280, 6735);

    Label4 = MakeLabel(this, QStringLiteral("Label4"), QString(), 240, 2520, 4815, 735);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdZamknij = MakeButton(this, QStringLiteral("cmdZamknij"), QStringLiteral("Zamknij"), 5760, 2640, 1215, 495);
    connect(cmdZamknij, &QPushButton::clicked, this, &frmOProgramie::cmdZamknij_Click);
    Form_Load();
}

void frmOProgramie::Form_Load()
{
    // Keys 10 and 11 are not in this list: they hold the link targets, which the click handlers
    // read. The version is appended afterwards, to the caption that lblVersion has received here.
    ApplyCaptions({
        {this, "frmOProgramie1", Caption::Target::Title},
        {cmdZamknij, "frmOProgramie2"},
        {lblVersion, "frmOProgramie3"},
        {Label3, "frmOProgramie4"},
        {lblEmail, "frmOProgramie5"},
        {Label2, "frmOProgramie6"},
        {lblwww, "frmOProgramie7"},
        {Label1, "frmOProgramie8"},
        {Label4, "frmOProgramie9"},
    });
    // Major and minor as plain numbers: 2 and 5 read "2.5".
    lblVersion->setText(lblVersion->text() + u' ' + QString::number(BRIVNA_VERSION_MAJOR) + u'.'
                        + QString::number(BRIVNA_VERSION_MINOR));
}

// The window keeps its own colours in both states.
void frmOProgramie::Form_Activate() {}
void frmOProgramie::Form_Deactivate() {}

void frmOProgramie::Form_MouseMove()
{
    // Both are reset without asking which one was lit, so no state has to be kept.
    ShowLinkUnderPointer(lblEmail, false);
    ShowLinkUnderPointer(lblwww, false);
}

void frmOProgramie::lblEmail_MouseMove() { ShowLinkUnderPointer(lblEmail, true); }
void frmOProgramie::lblwww_MouseMove() { ShowLinkUnderPointer(lblwww, true); }

// A link opens the target of its own key, not the text it shows.
void frmOProgramie::lblEmail_Click() { OpenMailLink(TextOf("frmOProgramie10", "")); }
void frmOProgramie::lblwww_Click() { OpenWebLink(TextOf("frmOProgramie11", "")); }

void frmOProgramie::cmdZamknij_Click() { accept(); }

void frmOProgramie::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove();
    FormWindow::mouseMoveEvent(event);
}

bool frmOProgramie::eventFilter(QObject* watched, QEvent* event)
{
    const bool email = watched == lblEmail;
    if (email || watched == lblwww) {
        if (event->type() == QEvent::MouseMove) {
            email ? lblEmail_MouseMove() : lblwww_MouseMove();
            return true;  // a move over a link is not a move over the window's surface
        }
        // A click does not end the filter: the event still goes on to the base class below, unlike
        // a move.
        if (IsLinkClick(static_cast<QLabel*>(watched), event))
            email ? lblEmail_Click() : lblwww_Click();
    }
    return FormWindow::eventFilter(watched, event);
}

}  // namespace brivna
