// The calendar window: the month it draws, navigation, today's highlight, the
// day commands with the shared variables they hand over, and the main window's
// refresh from its Close button only.
#include "core/state/ColourProfiles.h"
#include "core/state/PeriodFilter.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "core/ui/Forms.h"
#include "core/ui/MainWindowLink.h"
#include "mainwindow/MainWindowForms.h"
#include "mainwindow/frmKalendarz.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestDataFile.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brivna {
namespace {

using test::DataFileTest;

const QStringList OpenedFromTheCalendar{
    QStringLiteral("frmEdycjaTransakcji"), QStringLiteral("frmEdycjaTransakcjiWewnetrznej"),
    QStringLiteral("frmPrzegladTransakcji"), QStringLiteral("frmPrzegladTransakcjiWewnetrznych")};

// The entries of the calendar's popup menu, in order.
const QStringList DayCommands{QStringLiteral("Add a planned income"), QStringLiteral("Add a planned expense"),
                              QStringLiteral("Add a planned transfer"),
                              QStringLiteral("Browse planned incomes and expenses"),
                              QStringLiteral("Browse planned transfers")};

class KalendarzTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        test::PinToday(today);
        test::RegisterStandIns(OpenedFromTheCalendar);
        RegisterMainWindowForms();
        SetupCopy.colours() = DefaultColourProfile();
        HandOver.Editor.PresetDate = QDate();
        wallet = addAccount(QStringLiteral("Wallet"), 1);
        bank = addAccount(QStringLiteral("Bank"), 2);
    }
    void TearDown() override
    {
        UnloadAllForms();
        DataFileTest::TearDown();
    }

    // The calendar, shown, moved with its buttons to a month.
    frmKalendarz& open(int year, int month)
    {
        window = FormAs<frmKalendarz>(QStringLiteral("frmKalendarz"));
        window->show();
        while (window->shownYear() * 12 + window->shownMonth() < year * 12 + month)
            QTest::mouseClick(window->cmdNastepnyMiesiac, Qt::LeftButton);
        while (window->shownYear() * 12 + window->shownMonth() > year * 12 + month)
            QTest::mouseClick(window->cmdPoprzedniMiesiac, Qt::LeftButton);
        return *window;
    }

    // The cells the window shows, and the day numbers they show.
    static std::vector<int> shownCells(const frmKalendarz& w)
    {
        std::vector<int> cells;
        for (int i = 0; i < CalendarCellCount; ++i) {
            if (w.picDzien[i]->isVisible())
                cells.push_back(i);
        }
        return cells;
    }
    static int cellOf(const frmKalendarz& w, int day)
    {
        return CellOfDay(day, FirstWeekdayOfMonth(w.shownYear(), w.shownMonth()));
    }
    static QColor background(const QWidget* w) { return w->palette().color(QPalette::Window); }

    test::RecordingResponder responder;
    const QDate today{2024, 5, 17};  // what Today() answers
    test::RecordingMainWindow mainWindow;
    frmKalendarz* window = nullptr;
    qint64 wallet = 0;
    qint64 bank = 0;
};

TEST_F(KalendarzTest, OpensOnTheCurrentMonthWithEnglishCaptions)
{
    frmKalendarz& w = open(today.year(), today.month());
    EXPECT_EQ(w.shownMonth(), today.month());
    EXPECT_EQ(w.shownYear(), today.year());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(w.Label2[0]->text(), QStringLiteral("Monday"));
    EXPECT_EQ(w.Label2[6]->text(), QStringLiteral("Sunday"));
    EXPECT_EQ(w.cmdAnuluj->text(), QStringLiteral("&Close"));
    EXPECT_EQ(w.mnuNiewidKalendarzOpcja[4]->text(), QStringLiteral("Browse planned transfers"));
    EXPECT_EQ(w.lblWybranyMiesiac->text(), GetMonthName(today.month()) + u' ' + QString::number(today.year()));
    EXPECT_NE(w.findChild<QLabel*>(QStringLiteral("lblIleZaplanowanych_36")), nullptr);
}

TEST_F(KalendarzTest, NavigationDrawsEachMonthOnItsCells)
{
    // From December, Next shows January of the next year; from January, Previous December.
    frmKalendarz& w = open(2023, 12);
    EXPECT_EQ(w.lblWybranyMiesiac->text(), GetMonthName(12) + QStringLiteral(" 2023"));
    QTest::mouseClick(w.cmdNastepnyMiesiac, Qt::LeftButton);
    EXPECT_EQ(w.shownMonth(), 1);
    EXPECT_EQ(w.shownYear(), 2024);
    EXPECT_EQ(w.lblWybranyMiesiac->text(), GetMonthName(1) + QStringLiteral(" 2024"));
    // January 2024 starts on a Monday: cells 0 to 30.
    std::vector<int> expected;
    for (int i = 0; i <= 30; ++i)
        expected.push_back(i);
    EXPECT_EQ(shownCells(w), expected);
    EXPECT_EQ(w.lblDzien[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblDzien[30]->text(), QStringLiteral("31"));

    QTest::mouseClick(w.cmdPoprzedniMiesiac, Qt::LeftButton);
    EXPECT_EQ(w.shownMonth(), 12);
    EXPECT_EQ(w.shownYear(), 2023);

    // October 2023 starts on a Sunday and needs the last cell for its 31st.
    open(2023, 10);
    EXPECT_EQ(shownCells(w).front(), 6);
    EXPECT_EQ(shownCells(w).back(), 36);
    EXPECT_EQ(w.lblDzien[36]->text(), QStringLiteral("31"));

    // February 2023 starts on a Wednesday: cells 2 to 29; leap February 2024 shows 29 days.
    open(2023, 2);
    EXPECT_EQ(shownCells(w).front(), 2);
    EXPECT_EQ(shownCells(w).back(), 29);
    open(2024, 2);
    EXPECT_EQ(shownCells(w).size(), 29u);
    EXPECT_EQ(w.DayOfCell(31), QDate(2024, 2, 29));
    EXPECT_FALSE(w.DayOfCell(32).isValid());
}

TEST_F(KalendarzTest, CellsShowTheDayFiguresAndNothingFromTheNeighbouringMonths)
{
    addEntry("zaplanowane", QDate(2025, 3, 15), 2, 40.10, wallet);
    addEntry("zaplanowane", QDate(2025, 3, 15), 2, 2.20, wallet);
    addTransfer("zaplanowanewewnetrzne", QDate(2025, 3, 15), 500, wallet, bank);
    addEntry("zaplanowane", QDate(2025, 3, 31), 1, 1234.5, wallet);
    addEntry("zaplanowane", QDate(2025, 2, 28), 2, 99, wallet);
    addEntry("zaplanowane", QDate(2025, 4, 1), 1, 98, wallet);

    frmKalendarz& w = open(2025, 3);
    const int c = cellOf(w, 15);
    EXPECT_EQ(w.lblDzien[c]->text(), QStringLiteral("15"));
    EXPECT_EQ(w.lblIleZaplanowanych[c]->text(), QStringLiteral("3"));
    EXPECT_EQ(w.lblWydatki[c]->text(), QStringLiteral("42.3"));
    EXPECT_TRUE(w.imgWyd[c]->isVisible());
    EXPECT_EQ(w.lblWewnetrzne[c]->text(), QStringLiteral("500"));
    EXPECT_TRUE(w.imgWew[c]->isVisible());
    EXPECT_TRUE(w.lblPrzychod[c]->text().isEmpty());
    EXPECT_FALSE(w.imgPrz[c]->isVisible());

    const int last = cellOf(w, 31);
    EXPECT_EQ(w.lblPrzychod[last]->text(), QStringLiteral("1234.5"));
    EXPECT_EQ(w.lblIleZaplanowanych[last]->text(), QStringLiteral("1"));
    const int first = cellOf(w, 1);
    EXPECT_TRUE(w.lblIleZaplanowanych[first]->text().isEmpty());
    EXPECT_FALSE(w.imgPrz[first]->isVisible() || w.imgWyd[first]->isVisible() || w.imgWew[first]->isVisible());

    // The next month shows its own 1st, and nothing of March stays on the cells.
    QTest::mouseClick(w.cmdNastepnyMiesiac, Qt::LeftButton);
    EXPECT_EQ(w.lblPrzychod[cellOf(w, 1)]->text(), QStringLiteral("98"));
    EXPECT_TRUE(w.lblIleZaplanowanych[cellOf(w, 15)]->text().isEmpty());
    EXPECT_FALSE(w.imgWew[cellOf(w, 15)]->isVisible());
}

TEST_F(KalendarzTest, TodaysCellIsHighlightedOnlyInTheCurrentMonth)
{
    frmKalendarz& w = open(today.year(), today.month());
    const QColor stripe = QColor(0xDC, 0xFB, 0xA4);  // listadwa 10812380
    const QColor window = QColor(0xFF, 0xBB, 0xBB);  // tloaktywne 12303359
    const int c = cellOf(w, today.day());
    EXPECT_EQ(background(w.picDzien[c]), stripe);
    EXPECT_EQ(background(w.lblIleZaplanowanych[c]), stripe);
    EXPECT_EQ(background(w.lblWewnetrzne[c]), stripe);

    QTest::mouseClick(w.cmdNastepnyMiesiac, Qt::LeftButton);
    EXPECT_EQ(background(w.picDzien[c]), window);
    EXPECT_EQ(background(w.lblDzien[c]), window);
    QTest::mouseClick(w.cmdPoprzedniMiesiac, Qt::LeftButton);
    EXPECT_EQ(background(w.picDzien[c]), stripe);

    // A window opened over it paints the calendar inactive, today's cell too;
    // coming back paints it active and highlights today again.
    w.Form_Activate();
    EXPECT_EQ(background(w.picDzien[c]), stripe);
    w.Form_Deactivate();
    const QColor inactive = QColor(0xEF, 0xEF, 0xEF);  // tlonieaktywne 15724527
    EXPECT_EQ(background(w.picDzien[c]), inactive);
    EXPECT_EQ(background(w.picDzien[c == 0 ? 1 : 0]), inactive);
    w.Form_Activate();
    EXPECT_EQ(ColourTargetForm, &w);
    EXPECT_EQ(background(w.picDzien[c]), stripe);
    EXPECT_EQ(background(w.lblDzien[c]), stripe);
    EXPECT_EQ(background(w.picDzien[c == 0 ? 1 : 0]), window);
}

// Today's cell stands out from the other days in every ready colour profile
// (in the one of system colours and in another one its stripe colour is the
// window's background) and in one whose two colours are the same: the window
// is drawn and the pixels of the cells compared.
TEST_F(KalendarzTest, TodaysCellStandsOutInEveryColourProfile)
{
    std::vector<std::pair<QString, ColourProfile>> profiles;
    for (int index = 0; index < ColourProfileCount; ++index)
        profiles.emplace_back(QStringLiteral("ready profile %1").arg(index), ReadyColourProfile(index));
    ColourProfile sameColours = DefaultColourProfile();
    sameColours.listadwa = sameColours.tloaktywne = QStringLiteral("8421504");  // middle grey
    profiles.emplace_back(QStringLiteral("stripe and background one grey"), sameColours);
    // Apart in RGB as grey 239 from grey 211: clearly seen side by side.
    constexpr double Apart = 48;
    const auto distance = [](QRgb a, QRgb b) {
        return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
    };
    for (const auto& [name, profile] : profiles) {
        SCOPED_TRACE(name.toStdString());
        SetupCopy.colours() = profile;
        frmKalendarz& w = open(today.year(), today.month());
        w.Form_Activate();
        const QImage image = w.grab().toImage();
        // A point of a cell where nothing is written: left of the icons, halfway down.
        const auto cellPixel = [&](int cell) {
            const QRect r = w.picDzien[cell]->geometry();
            return image.pixel(QPoint(r.left() + 4, r.center().y()) * image.devicePixelRatio());
        };
        const int todayCell = cellOf(w, today.day());
        const QRgb highlight = cellPixel(todayCell);
        for (int day = 1; day <= 31 && QDate(today.year(), today.month(), 1).addDays(day - 1).month() == today.month();
             ++day) {
            if (day == today.day())
                continue;
            const QRgb other = cellPixel(cellOf(w, day));
            EXPECT_GE(distance(highlight, other), Apart) << day;
            EXPECT_EQ(other, cellPixel(cellOf(w, 1))) << day;  // the other days look alike
        }
        UnloadAllForms();
    }
}

TEST_F(KalendarzTest, RightClickOnADayAddsAPlannedIncomeProposingThatDay)
{
    frmKalendarz& w = open(2025, 3);
    const int c = cellOf(w, 15);
    responder.menuChoices = {DayCommands[0]};
    // The editor saves a planned income on the proposed day.
    responder.plays[QStringLiteral("frmEdycjaTransakcji")] =
        test::CancelAfter([this] { addEntry("zaplanowane", HandOver.Editor.PresetDate, 1, 75, wallet); });
    QTest::mousePress(w.lblIleZaplanowanych[c], Qt::RightButton);
    ASSERT_EQ(responder.menus.size(), 1u);
    EXPECT_EQ(responder.menus[0], DayCommands);
    EXPECT_EQ(w.clickedCell(), c);
    // The command runs only after the menu has closed.
    EXPECT_TRUE(responder.shown.empty());
    EXPECT_TRUE(w.tmrBug->isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !responder.shown.empty(); }, 5000));
    ASSERT_EQ(responder.shown.size(), 1u);

    EXPECT_EQ(responder.shown[0], QStringLiteral("frmEdycjaTransakcji"));
    EXPECT_EQ(responder.handOvers[0].Editor.PresetDate, QDate(2025, 3, 15));
    const HandOverState& call = responder.handOvers[0];
    EXPECT_EQ(call.Editor.ListSource, ListSources::Planned);
    EXPECT_EQ(call.Editor.EditRecordId, 0);
    EXPECT_EQ(call.Editor.EditRecordType, EditRecordTypes::Income);
    EXPECT_EQ(call.Picked.CurrentCategory.Kind, 1);
    EXPECT_EQ(call.Picked.CurrentTemplate.Kind, 1);
    EXPECT_TRUE(HandOver.Editor.PresetDate.isNull());
    // The month is drawn again with the new item.
    EXPECT_EQ(w.lblPrzychod[c]->text(), QStringLiteral("75"));
    EXPECT_TRUE(w.imgPrz[c]->isVisible());
}

TEST_F(KalendarzTest, PopupItemsHandOverTheClickedDay)
{
    frmKalendarz& w = open(2024, 2);
    const int c = cellOf(w, 29);
    HandOver.Period.PeriodKind = PeriodKinds::Week;
    HandOver.Period.DateRangeFrom = QDate(2020, 1, 1);
    HandOver.Period.DateRangeTo = QDate(2020, 1, 31);
    HandOver.Editor.EditTransferId = 77;
    HandOver.Browser.TransactionFilter.Caption = QStringLiteral("left by another window");
    for (int item = 1; item <= 4; ++item) {
        SCOPED_TRACE(item);
        responder.clear();
        responder.menuChoices = {DayCommands[item]};
        w.picDzien_MouseDown(c, Qt::RightButton);
        ASSERT_TRUE(responder.shown.empty());
        w.tmrBug_Timer();  // the deferred command, without waiting for the tick
        ASSERT_EQ(responder.shown.size(), 1u);
        const QString& name = responder.shown[0];
        const HandOverState& call = responder.handOvers[0];
        EXPECT_EQ(call.Editor.ListSource, ListSources::Planned);
        switch (item) {
        case 1:
            EXPECT_EQ(name, QStringLiteral("frmEdycjaTransakcji"));
            EXPECT_EQ(call.Editor.EditRecordId, 0);
            EXPECT_EQ(call.Editor.EditRecordType, EditRecordTypes::Expense);
            EXPECT_EQ(call.Picked.CurrentCategory.Kind, 2);
            EXPECT_EQ(call.Picked.CurrentTemplate.Kind, 2);
            EXPECT_EQ(call.Editor.PresetDate, QDate(2024, 2, 29));
            break;
        case 2:
            EXPECT_EQ(name, QStringLiteral("frmEdycjaTransakcjiWewnetrznej"));
            EXPECT_EQ(call.Editor.EditRecordType, EditRecordTypes::Transfer);
            EXPECT_EQ(call.Editor.EditRecordId, 0);
            EXPECT_EQ(call.Editor.EditTransferId, 0);
            EXPECT_EQ(call.Editor.PresetDate, QDate(2024, 2, 29));
            break;
        case 3:
            EXPECT_EQ(name, QStringLiteral("frmPrzegladTransakcji"));
            EXPECT_EQ(call.Browser.TransactionFilter.Filter, EntryListFilter{});
            EXPECT_TRUE(call.Browser.TransactionFilter.Caption.isEmpty());
            break;
        case 4:
            EXPECT_EQ(name, QStringLiteral("frmPrzegladTransakcjiWewnetrznych"));
            EXPECT_EQ(call.Browser.TransferFilter.Filter, TransferListFilter{});
            EXPECT_TRUE(call.Browser.TransferFilter.Caption.isEmpty());
            break;
        }
        if (item >= 3) {
            EXPECT_EQ(call.Period.PeriodKind, PeriodKinds::Range);
            EXPECT_EQ(call.Period.DateRangeFrom, QDate(2024, 2, 29));
            EXPECT_EQ(call.Period.DateRangeTo, QDate(2024, 2, 29));
            EXPECT_TRUE(call.Editor.PresetDate.isNull());
        }
        // The period the user had is back after browsing; the proposed date is gone.
        EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Week);
        EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2020, 1, 1));
        EXPECT_EQ(HandOver.Period.DateRangeTo, QDate(2020, 1, 31));
        EXPECT_TRUE(HandOver.Editor.PresetDate.isNull());
    }
}

TEST_F(KalendarzTest, DoubleClickOnATransferIconBrowsesTheDaysIncomesAndExpenses)
{
    addTransfer("zaplanowanewewnetrzne", QDate(2025, 3, 7), 20, wallet, bank);
    frmKalendarz& w = open(2025, 3);
    const int c = cellOf(w, 7);
    ASSERT_TRUE(w.imgWew[c]->isVisible());
    HandOver.Period.PeriodKind = PeriodKinds::Month;
    const QDate from = HandOver.Period.DateRangeFrom;
    QTest::mouseDClick(w.imgWew[c], Qt::LeftButton);
    ASSERT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(responder.shown[0], QStringLiteral("frmPrzegladTransakcji"));
    EXPECT_EQ(responder.handOvers[0].Period.DateRangeFrom, QDate(2025, 3, 7));
    EXPECT_EQ(responder.handOvers[0].Period.PeriodKind, PeriodKinds::Range);
    EXPECT_EQ(HandOver.Period.PeriodKind, PeriodKinds::Month);
    EXPECT_EQ(HandOver.Period.DateRangeFrom, from);
    // A left press alone opens nothing; it only marks the day.
    responder.clear();
    QTest::mousePress(w.lblDzien[cellOf(w, 9)], Qt::LeftButton);
    EXPECT_EQ(w.clickedCell(), cellOf(w, 9));
    EXPECT_TRUE(responder.menus.empty());
    EXPECT_TRUE(responder.shown.empty());
}

TEST_F(KalendarzTest, OnlyTheCloseButtonRefreshesTheMainWindow)
{
    frmKalendarz& w = open(2025, 3);
    w.close();  // the title bar's close box
    EXPECT_TRUE(mainWindow.calls.isEmpty());

    // Played as a modal window: its Close button refreshes all five, in order.
    responder.plays[QStringLiteral("frmKalendarz")] = [](QDialog* form) {
        QTest::mouseClick(static_cast<frmKalendarz*>(form)->cmdAnuluj, Qt::LeftButton);
        return form->result();
    };
    const int result = ShowModal(QStringLiteral("frmKalendarz"));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(mainWindow.calls,
              (QStringList{QStringLiteral("OdswiezMain"), QStringLiteral("OdswiezMainWewnetrzne"),
                           QStringLiteral("OdswiezMainZaplanowane"), QStringLiteral("OdswiezMainWewnetrzneZaplanowane"),
                           QStringLiteral("StanKont")}));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmKalendarz")));

    // Without a main window Close only closes.
    SetMainWindow(nullptr);
    mainWindow.calls.clear();
    frmKalendarz other;
    other.cmdAnuluj_Click();
    EXPECT_EQ(other.result(), QDialog::Accepted);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

}  // namespace
}  // namespace brivna
