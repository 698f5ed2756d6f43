// The scrolling review of due planned items, in the bottom panel.
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "core/ui/Controls.h"
#include "core/ui/MainIcons.h"
#include "mainwindow/MainControls.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmMain.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace brivna {

namespace {

// A label larger than this (in device pixels, 16 MB of picture) is drawn
// from its text at each paint, as any label is: a review of some hundred
// due items still fits.
constexpr qint64 LargestPicturePixels = 2048 * 2048;

}  // namespace

ReviewLabel::Look ReviewLabel::look() const
{
    return {text(),      size(),     palette().cacheKey(), font(),     style(), devicePixelRatioF(),
            alignment(), wordWrap(), autoFillBackground(), isEnabled()};
}

void ReviewLabel::takePicture()
{
    const Look current = look();
    if (!picture_.isNull() && current == pictureLook_)
        return;
    const QSize pixels = size() * current.pixelRatio;
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > LargestPicturePixels) {
        picture_ = QPixmap();
        return;
    }
    picture_ = QPixmap(pixels);
    picture_.setDevicePixelRatio(current.pixelRatio);
    picture_.fill(Qt::transparent);
    // render() sends the label a paint event, which draws it as QLabel does.
    takingPicture_ = true;
    render(&picture_, QPoint(), QRegion(), current.filled ? DrawWindowBackground : RenderFlags());
    takingPicture_ = false;
    pictureLook_ = current;
}

void ReviewLabel::paintEvent(QPaintEvent* event)
{
    if (takingPicture_ || picture_.isNull() || look() != pictureLook_) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = event->rect();
    const qreal ratio = pictureLook_.pixelRatio;
    QPainter(this).drawPixmap(area, picture_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

// The review's label and buttons in the bottom panel, beside the logo, and
// the clock that moves it.
void frmMain::createReview()
{
    lblPoradaDnia = new ReviewLabel(QStringLiteral("Porada dnia "), fraBottom);
    lblPoradaDnia->setObjectName(QStringLiteral("lblPoradaDnia"));
    // Opaque, as the colouring leaves it too: Qt then scrolls what is on the
    // screen when the review moves it, instead of painting the frame beneath.
    lblPoradaDnia->setAutoFillBackground(true);
    lblPoradaDnia->setWordWrap(true);
    lblPoradaDnia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(lblPoradaDnia, 1830, 0, 8970, 195);
    const MainIconKind reviewIcons[] = {MainIconKind::Play, MainIconKind::Pause, MainIconKind::Hide,
                                        MainIconKind::Show};
    const int reviewTops[] = {0, 225, 450, 0};
    for (int i = 0; i < int(cmdPorada.size()); ++i) {
        cmdPorada[i] = NewToolButton(fraBottom, Indexed("cmdPorada", i), reviewIcons[i], 12);
        PlaceTwips(cmdPorada[i], 5175, reviewTops[i], 240, 240);
    }
    cmdPorada[3]->hide();
    tmrPoradaDnia = NewTimer(this, QStringLiteral("tmrPoradaDnia"), 20, true);
    for (int i = 0; i < int(cmdPorada.size()); ++i)
        connect(cmdPorada[i], &QToolButton::clicked, this, [this, i] { cmdPorada_Click(i); });
    connect(tmrPoradaDnia, &QTimer::timeout, this, &frmMain::tmrPoradaDnia_Timer);
}

void frmMain::applyReviewTexts()
{
    SetTip(cmdPorada[3], "frmMain11", "włącz przegląd");
    SetTip(cmdPorada[2], "frmMain12", "wyłącz przegląd");
    SetTip(cmdPorada[1], "frmMain13", "zatrzymaj przegląd");
    SetTip(cmdPorada[0], "frmMain14", "uruchom przegląd");
    lblPoradaDnia->setText(TextOf("frmMain20", "Porada dnia") + QLatin1Char(' '));
}

void frmMain::MainBuildReminderText()
{
    // Runs on the connection the refresh that calls it has just opened.
    const QDate today = Today();
    lblPoradaDnia->setText(ReviewText(SharedDatabase() ? QueryDueItems(*SharedDatabase(), today) : DueItems{}, today));
    // The label is as high as its wrapped text; it keeps its place.
    const int height = lblPoradaDnia->heightForWidth(lblPoradaDnia->width());
    lblPoradaDnia->resize(lblPoradaDnia->width(), height > 0 ? height : lblPoradaDnia->sizeHint().height());
}

QString frmMain::MainQuoteIfNotEmpty(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    return trimmed.isEmpty() ? QString() : u'"' + trimmed + u'"';
}

void frmMain::tmrPoradaDnia_Timer()
{
    // One step of 15 twips up; once the whole text has left the frame at the
    // top, it comes in again from the frame's bottom edge.
    int top = lblPoradaDnia->y() - 1;
    if (top < -lblPoradaDnia->height())
        top = fraBottom->height();
    lblPoradaDnia->takePicture();
    lblPoradaDnia->move(lblPoradaDnia->x(), top);
}

void frmMain::cmdPorada_Click(int index)
{
    chowacz->setFocus();
    switch (index) {
    case 0:
        ReviewScrolling = true;
        tmrPoradaDnia->start();
        break;
    case 1:
        ReviewScrolling = false;
        tmrPoradaDnia->stop();
        break;
    case 2:
        ReviewScrolling = false;
        tmrPoradaDnia->stop();
        lblPoradaDnia->setVisible(false);
        for (int i = 0; i < 3; ++i)
            cmdPorada[i]->setVisible(false);
        cmdPorada[3]->setVisible(true);
        break;
    case 3:
        for (int i = 0; i < 3; ++i)
            cmdPorada[i]->setVisible(true);
        cmdPorada[3]->setVisible(false);
        ReviewScrolling = true;
        tmrPoradaDnia->start();
        lblPoradaDnia->setVisible(true);
        break;
    default:
        break;
    }
}

}  // namespace brivna
