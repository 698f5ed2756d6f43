#pragma once
// Small pieces the entry windows are built from: texts by key, labels and
// buttons at their places, the frame of one chosen record, the tab order.

#include <QRect>
#include <QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace brivna {

struct AccountRecord;

// Where a choice frame lies in its window, and its label and picker button
// within it (pixels, from twips).
struct ChoiceFramePlace {
    QRect frame;
    QRect label;
    QRect button;
};
// The frame of one chosen record: its caption, the label showing the record
// and the button of its picker.
QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, const ChoiceFramePlace& place,
                          QLabel*& label, const char* labelName, const QString& labelText, QPushButton*& button,
                          const char* buttonName);
// The same across the window at the given top, as the editors and template
// dialogs place their frames.
QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, int top, QLabel*& label,
                          const char* labelName, const QString& labelText, QPushButton*& button,
                          const char* buttonName);
// Tab moves through the controls in this order.
void ChainTabOrder(std::initializer_list<QWidget*> controls);
// Opens an account, category or counterparty browser in pick mode over the
// given label. The windows below keep their own inputs and modes: a browser
// in pick mode hands back only its pick.
void ShowPicker(const QString& formName, QWidget* placeBy);
// The pickers of the shared account, category and counterparty records
// (CurrentAccount, CurrentCategory, CurrentCounterparty) of the income and
// expense windows: each opens its browser over the account's label, as all
// three do there, and shows the record picked in its own label. The account
// picked also gets its creation day and balance from the data file.
void PickAccount(QLabel* accountLabel);
// The category's path, cut to fit (ShortCategoryPath).
void PickCategory(QLabel* accountLabel, QLabel* categoryLabel);
void PickCounterparty(QLabel* accountLabel, QLabel* counterpartyLabel);
// An account's creation day and balance (done items of all dates), read from
// the data file: what saving checks an entry against.
void ReadAccountFigures(AccountRecord& account);
// A category path cut to fit its label: longer than 50 characters, its first
// 47 followed by "...".
QString ShortCategoryPath(const QString& path);

}  // namespace brivna
