// The keys inside a date box: Left and Right go from section to section and
// stay in the box, digits and Up/Down change the selected section.
#include "core/ui/DatePicker.h"
#include "tests/support/TestDataFile.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace brivna;

namespace {

// A shown, active window with a box on each side of a date box of 15.12.2026
// in a day-first locale, the date box focused by Tab with its day selected.
class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* before = new QLineEdit(&window);
        picker = NewDatePicker(&window, QStringLiteral("dtpData"), QDate(2026, 12, 15));
        auto* after = new QLineEdit(&window);
        after->move(0, 60);
        picker->move(0, 30);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), picker);
        ASSERT_EQ(picker->currentSection(), QDateTimeEdit::DaySection);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(picker, key, modifiers);
    }

    test::ScopedLocale locale{QLocale(QLocale::Polish, QLocale::Poland)};
    QDialog window;
    DatePicker* picker = nullptr;
};

}  // namespace

TEST_F(DatePickerTest, LeftAndRightSelectTheNextOrPreviousSectionAndStopAtTheEnds)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDateTimeEdit::Section section;
        const char* selected;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, QDateTimeEdit::MonthSection, "12"},
        {Qt::Key_Right, Qt::NoModifier, QDateTimeEdit::YearSection, "2026"},
        {Qt::Key_Right, Qt::NoModifier, QDateTimeEdit::YearSection, "2026"},
        {Qt::Key_Left, Qt::NoModifier, QDateTimeEdit::MonthSection, "12"},
        {Qt::Key_Left, Qt::NoModifier, QDateTimeEdit::DaySection, "15"},
        {Qt::Key_Left, Qt::NoModifier, QDateTimeEdit::DaySection, "15"},
        // With Ctrl as without: the box is never left sideways.
        {Qt::Key_Left, Qt::ControlModifier, QDateTimeEdit::DaySection, "15"},
        {Qt::Key_Right, Qt::ControlModifier, QDateTimeEdit::MonthSection, "12"},
        {Qt::Key_Right, Qt::ControlModifier, QDateTimeEdit::YearSection, "2026"},
        {Qt::Key_Right, Qt::ControlModifier, QDateTimeEdit::YearSection, "2026"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.key == Qt::Key_Left ? "Left" : "Right") + " to " + step.selected);
        press(step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), picker);
        EXPECT_EQ(picker->currentSection(), step.section);
        EXPECT_EQ(picker->findChild<QLineEdit*>()->selectedText(), QString::fromLatin1(step.selected));
    }
    EXPECT_EQ(picker->date(), QDate(2026, 12, 15));
}

TEST_F(DatePickerTest, DigitsAndUpDownChangeTheSelectedSection)
{
    press(Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2026, 12, 16));
    // A section typed whole hands on to the next one.
    QTest::keyClicks(picker, QStringLiteral("03"));
    EXPECT_EQ(picker->date(), QDate(2026, 12, 3));
    EXPECT_EQ(picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(picker, QStringLiteral("07"));
    EXPECT_EQ(picker->date(), QDate(2026, 7, 3));
    press(Qt::Key_Left);
    press(Qt::Key_Down);
    EXPECT_EQ(picker->date(), QDate(2026, 6, 3));
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(picker->date(), QDate(2025, 6, 3));
    QTest::keyClicks(picker, QStringLiteral("2031"));
    EXPECT_EQ(picker->date(), QDate(2031, 6, 3));
    EXPECT_EQ(QApplication::focusWidget(), picker);
}
