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

// The frame of one chosen record across the window at the given top: its
// caption, the label showing the record and the button of its picker.
QGroupBox* NewChoiceFrame(QWidget* parent, const char* name, const QString& title, int top, QLabel*& label,
                          const char* labelName, const QString& labelText, QPushButton*& button,
                          const char* buttonName);
// Tab moves through the controls in this order.
void ChainTabOrder(std::initializer_list<QWidget*> controls);
// Opens an account, category or counterparty browser in pick mode over the
// given label. The windows below keep their own inputs and modes: a browser
// in pick mode hands back only its pick.
void ShowPicker(const QString& formName, QWidget* placeBy);
// An account's creation day and balance (done items of all dates), read from
// the data file: what saving checks an entry against.
void ReadAccountFigures(AccountRecord& account);
// A category path cut to fit its label: longer than 50 characters, its first
// 47 followed by "...".
QString ShortCategoryPath(const QString& path);

}  // namespace brivna
