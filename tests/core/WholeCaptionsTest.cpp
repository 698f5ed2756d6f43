// The caption checker that every screens test trusts, on windows made for it:
// it names each cut, covered or misplaced caption and nothing else. Measured
// in the real font, in the window as it is shown.
#include "tests/support/WholeCaptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brivna::test::CaptionFaults;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// A window in the main window's type: 11-pixel Liberation Sans.
std::unique_ptr<QWidget> Window(int width, int height)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("window"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window->setFont(font);
    window->setFixedSize(width, height);
    return window;
}

template <class Control>
Control* Place(QWidget* parent, const char* name, const char* text, const QRect& place)
{
    auto* control = new Control(QString::fromUtf8(text), parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

// A figure's label as the window colouring leaves it: right-aligned, filling
// its background.
QLabel* Figure(QWidget* parent, const char* name, const QRect& place)
{
    auto* figure = Place<QLabel>(parent, name, "- 64.20", place);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setAutoFillBackground(true);
    return figure;
}

// The faults in the window once shown, as texts the matchers read.
std::vector<std::string> FaultsShown(QWidget* window)
{
    window->show();
    QApplication::processEvents();
    std::vector<std::string> faults;
    for (const QString& fault : CaptionFaults(window))
        faults.push_back(fault.toStdString());
    return faults;
}

TEST(WholeCaptionsTest, NamesEachCutOrMisplacedCaptionAndNoWholeOne)
{
    const auto window = Window(200, 150);
    Place<QLabel>(window.get(), "lblFits", "Fits", {10, 10, 100, 20});
    Place<QLabel>(window.get(), "lblCut", "A caption far too long for its label", {10, 35, 60, 20});
    Place<QPushButton>(window.get(), "cmdCut", "A button caption far too long", {10, 60, 70, 24});
    auto* pastEdge = Place<QCheckBox>(window.get(), "chkPastEdge", "Past the edge", {});
    pastEdge->setGeometry({QPoint(150, 10), pastEdge->sizeHint()});  // whole, but beyond the right edge
    Place<QGroupBox>(window.get(), "fraLongTitle", "A frame title far too long for its frame", {10, 95, 80, 45});

    EXPECT_THAT(
        FaultsShown(window.get()),
        UnorderedElementsAre(StartsWith("lblCut \"A caption far too long for its label\": cut: needs "),
                             StartsWith("cmdCut \"A button caption far too long\": cut: needs "),
                             StartsWith("chkPastEdge: lies outside the window "),
                             StartsWith("fraLongTitle \"A frame title far too long for its frame\": title cut")));
}

// A label that wraps its text shows only the lines its height holds: one
// whose paragraph wraps into more lines than that is named, whichever way
// it aligns them, and one just high enough for them is not.
TEST(WholeCaptionsTest, NamesAWrappedLabelWhoseLinesRunPastItsHeight)
{
    const char* const paragraph =
        "The data file is damaged: close the program and repair it with the archive "
        "program, in whose window you press the Repair button.";
    const auto window = Window(400, 200);
    auto wrapped = [&](const char* name, Qt::Alignment align, int top, int height) {
        auto* label = Place<QLabel>(window.get(), name, paragraph, {10, top, 180, height});
        label->setWordWrap(true);
        label->setAlignment(align);
        return label;
    };
    wrapped("lblTwoLinesCentred", Qt::AlignLeft | Qt::AlignVCenter, 10, 28);
    wrapped("lblTwoLinesAtTop", Qt::AlignLeft | Qt::AlignTop, 50, 28);
    QLabel* whole = wrapped("lblWhole", Qt::AlignLeft | Qt::AlignVCenter, 90, 10);
    whole->setFixedHeight(whole->heightForWidth(whole->width()));

    EXPECT_THAT(FaultsShown(window.get()),
                UnorderedElementsAre(StartsWith("lblTwoLinesCentred \"The data file is damaged: "),
                                     StartsWith("lblTwoLinesAtTop \"The data file is damaged: ")));
    for (const QString& fault : CaptionFaults(window.get()))
        EXPECT_THAT(fault.toStdString(), AllOf(HasSubstr(": cut: needs "), HasSubstr(", has 180x28")));
}

// A figure's label laid over the end of the caption beside it hides the
// caption's last letters, though the caption fits its own label; a label
// that paints no background, or lies beneath, hides nothing, and a control
// wholly under a panel is out of sight, as a hidden one is.
TEST(WholeCaptionsTest, NamesACaptionThatAControlAboveItFillsOver)
{
    const auto window = Window(260, 120);
    Place<QLabel>(window.get(), "lblCovered", "Karty kredytowe", {10, 10, 90, 14});
    Figure(window.get(), "lblOver", {80, 10, 78, 14});

    Place<QLabel>(window.get(), "lblUnderClearFigure", "Karty kredytowe", {10, 30, 90, 14});
    Figure(window.get(), "lblClear", {80, 30, 78, 14})->setAutoFillBackground(false);

    Figure(window.get(), "lblBeneath", {80, 50, 78, 14});
    Place<QLabel>(window.get(), "lblAboveFigure", "Karty kredytowe", {10, 50, 90, 14});

    Place<QPushButton>(window.get(), "cmdUnderPanel", "Save", {170, 70, 80, 24});
    auto* panel = new QFrame(window.get());
    panel->setObjectName(QStringLiteral("fraPanel"));
    panel->setAutoFillBackground(true);
    panel->setGeometry(160, 65, 95, 35);

    EXPECT_THAT(FaultsShown(window.get()),
                ElementsAre(AllOf(StartsWith("lblCovered \"Karty kredytowe\": covered by lblOver "),
                                  HasSubstr("lblOver at 80,10 78x14"))));
}

}  // namespace
