// The scrolling review of due planned items.
#include "core/data/Formats.h"
#include "core/data/Today.h"
#include "mainwindow/MainQueries.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/frmMain.h"

#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace brivna {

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
