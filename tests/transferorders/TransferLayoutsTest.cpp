// What the two layouts draw for each copy, recorded by coordinates: the
// copies' origins and factors, the values and captions at their places, the
// lines and boxes of a blank sheet, the strips, the type mark, and where a
// deposit form puts the amount in words instead of the payer's account.

#include "core/data/Database.h"
#include "core/data/Environment.h"
#include "core/data/Texts.h"
#include "tests/transferorders/TransferOrdersFixture.h"
#include "transferorders/AmountInWords.h"
#include "transferorders/TransferLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brivna::test {
namespace {

const QChar Letters[] = {u'A', u'B', u'C', u'D'};
int Column(QChar letter) { return letter == u'B' || letter == u'D' ? 1 : 0; }
int Row(QChar letter) { return letter == u'C' || letter == u'D' ? 1 : 0; }

const SheetScale Scales[] = {{1, 1}, PrintSheetScale, {0.5, 0.45}};

class TransferLayoutsTest : public TransferOrdersTest {
protected:
    // A logical point of a copy on the target.
    static QPointF blankPoint(QChar letter, const SheetScale& s, double x, double y)
    {
        return {200 + Column(letter) * 7980 * s.x + x * s.x, Row(letter) * 5900 * s.y + y * s.y};
    }
    static QPointF preprintedPoint(QChar letter, const SheetScale& s, double x, double y)
    {
        return {Column(letter) * 8650 * s.x + x * s.x, Row(letter) * 6500 * s.y + y * s.y};
    }
    static StripPictures noStrips() { return {}; }
};

TEST_F(TransferLayoutsTest, EachBlankCopyPrintsItsValuesAtItsOriginScaledByTheSheetsFactors)
{
    const TransferSlipRecord slip = SampleSlip();
    QStringList captions{QStringLiteral("L.k")};
    for (int key = 5; key <= 15; ++key)
        captions << GetText(QStringLiteral("frmWydrukPrzelewu%1").arg(key));
    const struct {
        double x, y;
        QString value;
    } values[] = {
        {480, 660, slip.RecipientName},
        {480, 1110, slip.RecipientNameCd},
        {480, 1560, QStringLiteral("61")},
        {1100, 1560, QStringLiteral("10901014  0000071219812874")},  // two blanks between bank and account
        {3500, 2020, QStringLiteral("PLN")},
        {4700, 2020, QStringLiteral("==1250,07=")},
        {480, 2490, QStringLiteral("27 11402004  0000300201355387")},  // a transfer order: the payer's account
        {480, 2960, slip.SenderName},
        {480, 3420, slip.SenderNameCd},
        {480, 3860, slip.Title},
        {480, 4320, slip.TitleCd},
        {2520, 1955, QStringLiteral(" ")},  // the deposit mark stays empty
        {2883, 1955, QStringLiteral("X")},  // the transfer order is marked
        {480, 1430, QStringLiteral("L.k")},
        {480, 510, QStringLiteral("nazwa odbiorcy")},
        {4400, 5150, QStringLiteral("Opłata:")},
    };
    for (const SheetScale& scale : Scales) {
        for (const QChar letter : Letters) {
            RecordingSheetTarget target;
            DrawTransferBlank(target, scale, letter, slip, noStrips());
            for (const auto& v : values) {
                EXPECT_EQ(target.textsAt(blankPoint(letter, scale, v.x, v.y)), std::vector<QString>{v.value})
                    << QString(letter).toStdString() << " at " << v.x << "," << v.y << " scale " << scale.x;
            }
            EXPECT_EQ(target.textsAt(blankPoint(letter, scale, 7340, 4650)), std::vector<QString>{QString(letter)});
            // Captions at 6 points and values at 11, both scaled by the horizontal factor, all in the form's font.
            for (const DrawnText& t : target.texts) {
                EXPECT_DOUBLE_EQ(t.size, (captions.contains(t.text) ? 6 : 11) * scale.x) << t.text.toStdString();
                EXPECT_EQ(t.font, Env.FixedFontName) << t.text.toStdString();
            }
        }
    }
}

TEST_F(TransferLayoutsTest, ADepositFormPrintsTheAmountInWordsAndThePayersAccountNowhere)
{
    TransferSlipRecord slip = SampleSlip();
    slip.IsDepositSlip = true;
    slip.Amount = QStringLiteral("131072,01");
    const QString words = QStringLiteral("jed*trz*jed*zer*sie*dwa* 01/100");
    for (const bool preprinted : {false, true}) {
        RecordingSheetTarget target;
        slip.PrePrinted = preprinted;
        DrawTransferSheet(target, PrintSheetScale, slip, noStrips());
        std::vector<QPointF> expected;
        for (const QChar letter : Letters) {
            expected.push_back(preprinted ? preprintedPoint(letter, PrintSheetScale, 600, 2120)
                                          : blankPoint(letter, PrintSheetScale, 480, 2490));
        }
        const std::vector<QPointF> places = target.placesOf(words);
        ASSERT_EQ(places.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(SamePoint(places[i], expected[i])) << i;
        for (const DrawnText& t : target.texts) {
            EXPECT_FALSE(t.text.contains(slip.SenderAccount)) << t.text.toStdString();
            EXPECT_FALSE(t.text.contains(slip.SenderBank)) << t.text.toStdString();
        }
        // The figure keeps its comma on every copy.
        EXPECT_EQ(target.placesOf(QStringLiteral("==131072,01=")).size(), 4u);
        EXPECT_EQ(slip.Amount, QStringLiteral("131072,01"));
        // The deposit form is marked, the transfer order is not.
        const QPointF depositMark = preprinted ? preprintedPoint(u'D', PrintSheetScale, 2700, 1560)
                                               : blankPoint(u'D', PrintSheetScale, 2520, 1955);
        EXPECT_EQ(target.textsAt(depositMark), std::vector<QString>{QStringLiteral("X")});
    }
}

TEST_F(TransferLayoutsTest, APreprintedCopyPrintsOnlyItsValuesAtItsOwnPitch)
{
    TransferSlipRecord slip = SampleSlip();
    const struct {
        double x, y;
        QString value;
    } values[] = {
        {600, 0, slip.RecipientName},
        {600, 540, slip.RecipientNameCd},
        {600, 1020, QStringLiteral("61")},
        {1100, 1020, QStringLiteral("10901014")},
        {3400, 1020, QStringLiteral("0000071219812874")},
        {5000, 1530, QStringLiteral("==1250,07=")},
        {600, 2120, QStringLiteral("27 11402004  0000300201355387")},
        {600, 2600, slip.SenderName},
        {600, 3150, slip.SenderNameCd},
        {600, 3700, slip.Title},
        {600, 4150, slip.TitleCd},
        {2700, 1560, QStringLiteral(" ")},
        {3000, 1550, QStringLiteral("X")},
    };
    for (const SheetScale& scale : Scales) {
        for (const QChar letter : Letters) {
            RecordingSheetTarget target;
            DrawTransferPreprinted(target, scale, letter, slip);
            ASSERT_EQ(target.texts.size(), std::size(values));
            for (const auto& v : values)
                EXPECT_EQ(target.textsAt(preprintedPoint(letter, scale, v.x, v.y)), std::vector<QString>{v.value});
            for (const DrawnText& t : target.texts) {
                EXPECT_DOUBLE_EQ(t.size, 11 * scale.x);
                EXPECT_EQ(t.font, Env.FixedFontName);
            }
            // The sheet carries its lines, captions, currency and letters itself.
            EXPECT_TRUE(target.shapes.empty());
        }
    }
    // Copy B begins 8650 scaled twips right of A, which starts at the printer's left edge.
    EXPECT_DOUBLE_EQ(preprintedPoint(u'B', PrintSheetScale, 0, 0).x(), 8650 * 0.9923);
}

TEST_F(TransferLayoutsTest, BlankCopiesTouchAndCarryTheirCutLinesBoxesAndStamp)
{
    RecordingSheetTarget target;
    DrawTransferSheet(target, {1, 1}, SampleSlip(), noStrips());
    const std::vector<DrawnShape> boxes = target.shapesOf(DrawnShape::Box);
    auto hasBox = [&](QPointF a, QPointF b, int width) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const DrawnShape& s) {
            return SamePoint(s.from, a) && SamePoint(s.to, b) && s.width == width
                   && s.style == SheetTarget::LineStyle::Solid;
        });
    };
    // A's frame ends at 8200 where B's begins; A's ends at 6100 and C's begins at 6400.
    EXPECT_TRUE(hasBox({220, 500}, {8200, 6100}, 1));
    EXPECT_TRUE(hasBox({8200, 500}, {16180, 6100}, 1));
    EXPECT_TRUE(hasBox({220, 6400}, {8200, 12000}, 1));
    for (const QChar letter : Letters) {
        auto at = [&](double x, double y) { return blankPoint(letter, {1, 1}, x, y); };
        for (int band = 0; band < 9; ++band)
            EXPECT_TRUE(hasBox(at(400, 500 + band * 455), at(7700, 955 + band * 455), 1)) << band;
        EXPECT_TRUE(hasBox(at(400, 1410), at(900, 1865), 2));
        EXPECT_TRUE(hasBox(at(4400, 1865), at(7700, 2320), 2));
        EXPECT_TRUE(hasBox(at(2450, 1950), at(2730, 2230), 1));
        EXPECT_TRUE(hasBox(at(2800, 1950), at(3080, 2230), 1));
        EXPECT_TRUE(hasBox(at(20, 4597), at(8000, 4597), 1));
    }
    // Cut lines, dotted: along the top of A and B only (C's would lie on A's bottom one), along the bottom of all four.
    std::vector<double> cuts;
    for (const DrawnShape& line : target.shapesOf(DrawnShape::Line)) {
        EXPECT_EQ(line.style, SheetTarget::LineStyle::Dotted);
        EXPECT_EQ(line.from.y(), line.to.y());
        cuts.push_back(line.from.y());
    }
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(cuts, (std::vector<double>{350, 350, 6250, 6250, 12150, 12150}));
}

TEST_F(TransferLayoutsTest, TheStampCircleHasTheHorizontalRadiusInBothDirections)
{
    RecordingSheetTarget target;
    DrawTransferBlank(target, PrintSheetScale, u'D', SampleSlip(), noStrips());
    const std::vector<DrawnShape> circles = target.shapesOf(DrawnShape::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(SamePoint(circles[0].from, blankPoint(u'D', PrintSheetScale, 6450, 5300)));
    EXPECT_DOUBLE_EQ(circles[0].radius, 400 * 0.9923);
    EXPECT_EQ(circles[0].style, SheetTarget::LineStyle::Dotted);
}

TEST_F(TransferLayoutsTest, StripsArePaintedBesideEachCopyAndAMissingOneDrawsNothing)
{
    installStrips({"A", "C"});  // B.bmp and D.bmp are missing
    const StripPictures pictures = LoadStripPictures(DataFolder());
    ASSERT_FALSE(pictures.title.isNull());
    EXPECT_EQ(pictures.title.size(), QSize(35, 591));
    const SheetScale scale = PrintSheetScale;
    for (const QChar letter : Letters) {
        RecordingSheetTarget target;
        DrawTransferBlank(target, scale, letter, SampleSlip(), pictures);
        const std::vector<DrawnShape> strips = target.shapesOf(DrawnShape::Picture);
        const bool hasCopyStrip = letter == u'A' || letter == u'C';
        ASSERT_EQ(strips.size(), hasCopyStrip ? 2u : 1u) << QString(letter).toStdString();
        // 120 wide by 2000 high, the width scaled vertically and the height horizontally.
        const QPointF size(120 * scale.y, 2000 * scale.x);
        EXPECT_TRUE(SamePoint(strips[0].from, blankPoint(letter, scale, 200, 1450)));
        EXPECT_TRUE(SamePoint(strips[0].to - strips[0].from, size));
        if (hasCopyStrip) {
            EXPECT_TRUE(SamePoint(strips[1].from, blankPoint(letter, scale, 7800, 1300)));
            EXPECT_TRUE(SamePoint(strips[1].to - strips[1].from, size));
        }
    }
}

}  // namespace
}  // namespace brivna::test
