#include "core/data/Formats.h"
#include "core/dialogs/Calculator.h"
#include "core/dialogs/DialogsForms.h"
#include "core/dialogs/frmKalkulator.h"
#include "core/dialogs/frmKalkulatorCaly.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/Twips.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace brivna;
using brivna::test::ScopedLocale;

namespace {

class CalculatorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDialogsForms(); }

    static void click(QWidget* form, const char* button)
    {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QLineEdit* display(QWidget* form) { return form->findChild<QLineEdit*>(QStringLiteral("txtWyswietlacz")); }

    test::RecordingResponder responder;
    ScopedLocale locale{QLocale(QLocale::Polish, QLocale::Poland)};
};

}  // namespace

// The pop-up starts with the field's amount and its close button writes the
// result back into the field.
TEST_F(CalculatorWindowTest, PopUpHandsItsResultBackToTheField)
{
    QLineEdit field;
    AttachAmountField(&field);
    field.setText(QStringLiteral("12,50"));
    QString shownAtStart;
    responder.plays[FormNames::frmKalkulator] = [&](QDialog* form) {
        EXPECT_NE(dynamic_cast<frmKalkulator*>(form), nullptr);
        shownAtStart = display(form)->text();
        click(form, "cmdDzialanie_0");
        click(form, "cmdLiczba_1");
        click(form, "cmdOblicz");
        click(form, "cmdZamknij");
        return form->result();
    };
    OpenPopUpCalculator(&field);
    EXPECT_EQ(responder.shown, std::vector<QString>{FormNames::frmKalkulator});
    EXPECT_EQ(shownAtStart, QStringLiteral("12,50"));
    EXPECT_EQ(field.text(), QStringLiteral("13,50"));
    EXPECT_EQ(HandOver.Calculator.Value, QStringLiteral("13,50"));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmKalkulator")));
}

// A product typed on the keyboard of the pop-up over an amount box: the box
// receives the product rounded on its decimal value, and that is the amount
// an editor saves.
TEST_F(CalculatorWindowTest, PopUpProductReachesTheAmountBoxRoundedOnItsDecimalValue)
{
    QLineEdit field;
    AttachAmountField(&field);
    field.setText(QStringLiteral("1,15"));
    responder.plays[FormNames::frmKalkulator] = [&](QDialog* form) {
        QTest::keyClicks(display(form), QStringLiteral("*1,5"));
        QTest::keyClick(display(form), Qt::Key_Return);
        click(form, "cmdZamknij");
        return form->result();
    };
    OpenPopUpCalculator(&field);
    EXPECT_EQ(field.text(), QStringLiteral("1,73"));
    EXPECT_EQ(ReadEnteredAmount(field.text()), 1.73);
}

// Keys typed into the display: operators are not typed in, Enter computes,
// Delete clears, Backspace edits; Esc does not close the pop-up.
TEST_F(CalculatorWindowTest, KeysTypedIntoTheDisplay)
{
    HandOver.Calculator.Value = QStringLiteral("0,00");
    auto* form = FormAs<frmKalkulator>(QStringLiteral("frmKalkulator"));
    ASSERT_NE(form, nullptr);
    QLineEdit* box = display(form);
    QSignalSpy finished(form, &QDialog::finished);

    QTest::keyClicks(box, QStringLiteral("7*6"));
    EXPECT_EQ(box->text(), QStringLiteral("6,00"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("42,00"));
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("0,00"));
    QTest::keyClicks(box, QStringLiteral("12,34"));
    EXPECT_EQ(box->text(), QStringLiteral("12,34"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12,30"));
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(form, Qt::Key_Escape);
    form->reject();
    EXPECT_EQ(finished.count(), 0);
}

// The stand-alone calculator starts at zero with the locale's separator, at
// the main window's centre; its title-bar close box leaves the value alone.
TEST_F(CalculatorWindowTest, StandAloneStartsAtZeroAndCloseBoxKeepsTheValue)
{
    for (const QLocale& l :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Polish, QLocale::Poland)}) {
        ScopedLocale scoped(l);
        QMainWindow main;
        main.setGeometry(100, 200, 600, 400);
        QString shownAtStart;
        HandOver.Calculator.Value = QStringLiteral("kept");
        responder.clear();
        responder.plays[FormNames::frmKalkulatorCaly] = [&](QDialog* form) {
            shownAtStart = display(form)->text();
            click(form, "cmdLiczba_9");
            HandOver.Calculator.Value = QStringLiteral("kept");
            form->close();
            return form->result();
        };
        OpenStandAloneCalculator(&main);
        EXPECT_EQ(responder.shown, std::vector<QString>{FormNames::frmKalkulatorCaly});
        EXPECT_EQ(shownAtStart, QStringLiteral("0") + Env.DecimalSeparator + QStringLiteral("00"));
        EXPECT_EQ(HandOver.Calculator.Value, QStringLiteral("kept"));
        const QRect frame = main.frameGeometry();
        EXPECT_EQ(HandOver.Calculator.Left, (frame.left() + frame.width() / 2) * 15);
        EXPECT_EQ(HandOver.Calculator.Top, (frame.top() + frame.height() / 2) * 15);
    }
}

TEST_F(CalculatorWindowTest, StandAloneCloseButtonHandsTheDisplayBackAndTitleIsLocalised)
{
    HandOver.Calculator.Value = QStringLiteral("0,00");
    auto* form = FormAs<frmKalkulatorCaly>(QStringLiteral("frmKalkulatorCaly"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->windowTitle().isEmpty());
    click(form, "cmdLiczba_3");
    click(form, "cmdZamknij");
    EXPECT_EQ(HandOver.Calculator.Value, QStringLiteral("3,00"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Esc closes the stand-alone calculator as its close box does, from the
// display and from a key, and leaves the value alone.
TEST_F(CalculatorWindowTest, EscClosesTheStandAloneCalculator)
{
    for (const char* focus : {"txtWyswietlacz", "cmdLiczba_7"}) {
        HandOver.Calculator.Value = QStringLiteral("kept");
        auto* form = FormAs<frmKalkulatorCaly>(QStringLiteral("frmKalkulatorCaly"));
        ASSERT_NE(form, nullptr);
        QSignalSpy finished(form, &QDialog::finished);
        click(form, "cmdLiczba_9");
        QTest::keyClick(form->findChild<QWidget*>(QString::fromLatin1(focus)), Qt::Key_Escape);
        EXPECT_EQ(finished.count(), 1) << focus;
        EXPECT_EQ(form->result(), QDialog::Rejected) << focus;
        EXPECT_EQ(HandOver.Calculator.Value, QStringLiteral("kept")) << focus;
        UnloadForm(QStringLiteral("frmKalkulatorCaly"));
    }
}

// Each window moves itself to the position handed in, in twips.
TEST_F(CalculatorWindowTest, WindowTakesThePositionHandedIn)
{
    HandOver.Calculator.Left = 1500;
    HandOver.Calculator.Top = 3000;
    auto* form = FormAs<frmKalkulator>(QStringLiteral("frmKalkulator"));
    form->Form_Resize();
    EXPECT_EQ(form->pos(), QPoint(100, 200));
}

// The pop-up opens at the amount field's place in its window (the window's
// outer corner plus the field's position inside it) moved by the opener's
// offsets; the layout offsets of the platform apply where the opener says.
TEST_F(CalculatorWindowTest, PopUpOpensAtTheFieldsPlaceMovedByTheOpenersOffsets)
{
    QDialog window;
    window.setGeometry(100, 200, 400, 300);
    auto* frame = new QWidget(&window);
    frame->setGeometry(10, 20, 300, 200);
    auto* field = new QLineEdit(frame);
    field->setGeometry(30, 40, 100, 22);  // 600, 900 twips from the window's corner
    AttachAmountField(field);
    field->setText(QStringLiteral("1,00"));
    window.show();
    const QPoint corner = window.frameGeometry().topLeft() * 15;

    Env.LayoutOffsetLeft = -14;  // the test main puts the environment back
    Env.LayoutOffsetTop = 95;
    const struct {
        const char* opener;
        CalculatorPlace place;
        int left, top;  // twips from the window's outer corner
    } cases[] = {
        {"an editor", BelowAmountField, 600 + 68 - 14, 900 + 335 + 95},
        {"the limit dialog", BelowLimitField, 600 + 50, 900 + 290},
    };
    for (const auto& c : cases) {
        responder.clear();
        QPoint shownAt;
        responder.plays[FormNames::frmKalkulator] = [&](QDialog* form) {
            static_cast<frmKalkulator*>(form)->Form_Resize();
            shownAt = form->pos();
            return int(QDialog::Rejected);
        };
        OpenPopUpCalculator(field, c.place);
        ASSERT_EQ(responder.handOvers.size(), 1u) << c.opener;
        EXPECT_EQ(responder.handOvers[0].Calculator.Left, corner.x() + c.left) << c.opener;
        EXPECT_EQ(responder.handOvers[0].Calculator.Top, corner.y() + c.top) << c.opener;
        EXPECT_EQ(shownAt, QPoint(Pixels(corner.x() + c.left), Pixels(corner.y() + c.top))) << c.opener;
    }
}
