/*
 * Builds the framed label and button of a chosen record, and runs the browsers that fill such a
 * label. A pick travels through shared state: ShowPicker sets the browser's place and mode, the
 * modal browser leaves its choice in HandOver.Picked, and the Pick functions then turn that record
 * into label text. Account figures are read from the database afterwards, since saving is checked
 * against them.
 */
#include "transactions/WindowParts.h"

#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "transactions/TransactionQueries.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace brivna {

namespace {

// A category path longer than this is cut to fit its label.
constexpr int CategoryLabelLength = 50;

}  // namespace

// The label and button are handed back through the reference parameters. Both are children of the
// frame, so their rectangles count from its corner, while the frame's own counts from the
// parent's.
QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, const ChoiceFramePlace& place,
                          QLabel*& label, const char* labelName, const QString& labelText, QPushButton*& button,
                          const char* buttonName)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place.frame);
    label = NewLabel(frame, labelName, labelText, place.label);
    button = NewButton(frame, buttonName, QStringLiteral("Zmień"));
    button->setGeometry(place.button);
    return frame;
}

QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, int top, QLabel*& label,
                          const char* labelName, const QString& labelText, QPushButton*& button, const char* buttonName)
{
    // In twips, the label spans 150 to 5550 and the button 5640 to 6810, which leaves 90 between
    // them and 150 before the frame's right edge at 6960.
    const ChoiceFramePlace across{TwipsRect(120, top, 6960, 780), TwipsRect(150, 360, 5400, 285),
                                  TwipsRect(5640, 300, 1170, 375)};
    return NewChoiceFrame(parent, name, title, across, label, labelName, labelText, button, buttonName);
}

void ChainTabOrder(std::initializer_list<QWidget*> controls)
{
    // Links neighbours in pairs: a, b, c gives a to b, then b to c. The first control has no
    // predecessor and is only remembered.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void ShowPicker(const QString& formName, QWidget* placeBy)
{
    // Must come before the writes below, as it holds the values to be put back when this function
    // ends. HandOver.Picked is deliberately not in the list, or the pick would be lost with the
    // rest.
    KeepShared keep(HandOver.Editor, HandOver.Browser, Flags);
    const QPoint at = placeBy->mapToGlobal(QPoint(0, 0));
    HandOver.Browser.ChildWindowTop = Twips(at.y());
    HandOver.Browser.ChildWindowLeft = Twips(at.x());
    HandOver.Browser.BrowserMode = BrowserModes::Pick;
    HandOver.Browser.DetailsPanelOpen = 0;
    ShowModal(formName);
}

void PickAccount(QLabel* accountLabel)
{
    ShowPicker(FormNames::frmPrzegladKont, accountLabel);
    accountLabel->setText(GetAccountCaption(HandOver.Picked.CurrentAccount.Id, HandOver.Picked.CurrentAccount));
    // The balance and creation day that saving checks are read from the file,
    // not taken from the browser's hand-over.
    ReadAccountFigures(HandOver.Picked.CurrentAccount);
}

void PickCategory(QLabel* accountLabel, QLabel* categoryLabel)
{
    ShowPicker(FormNames::frmPrzegladKategorii, accountLabel);
    // The code alone does not identify a category, so its kind is passed too.
    categoryLabel->setText(
        ShortCategoryPath(GetCategoryPath(HandOver.Picked.CurrentCategory.Code, HandOver.Picked.CurrentCategory.Kind)));
}

void PickCounterparty(QLabel* accountLabel, QLabel* counterpartyLabel)
{
    ShowPicker(FormNames::frmPrzegladKontrahentow, accountLabel);
    counterpartyLabel->setText(GetSelectedCounterpartyName(HandOver.Picked.CurrentCounterparty.Id));
}

// The record's Id must be set beforehand. Without a connection the two fields keep their earlier
// values.
void ReadAccountFigures(AccountRecord& account)
{
    if (!ConnectDatabase())
        return;
    const AccountFiguresRow figures = QueryAccountFigures(*SharedDatabase(), account.Id);
    account.CreationDate = figures.created;
    account.Balance = figures.balance;
}

QString ShortCategoryPath(const QString& path)
{
    // A path of 50 characters stays whole; one of 51 is cut to 47, and the three dots bring it
    // back to 50.
    return path.size() > CategoryLabelLength ? LeftWhole(path, CategoryLabelLength - 3) + QStringLiteral("...") : path;
}

}  // namespace brivna
