/*
 * Plays the user in the two modal date dialogs and checks what reaches the shared period. SetUp
 * puts known dates into HandOver.Period. Each test then stores a function in responder.plays under
 * the form's name; ShowModal runs it on the opened dialog and returns the dialog's result. The
 * dialogs take their dates from HandOver.Period and write accepted ones back to it, while the
 * messages they show are collected in responder.messages.
 */
#include "core/data/Texts.h"
#include "core/dialogs/DialogsForms.h"
#include "core/dialogs/frmZakresDat.h"
#include "core/dialogs/frmZmianaDaty.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brivna;

namespace {

class DateDialogsTest : public brivna::test::DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        RegisterDialogsForms();
        // This state is shared and outlives a test, so the dates are set anew each time, after the
        // base set-up.
        HandOver.Period.DateRangeFrom = QDate(2024, 3, 1);
        HandOver.Period.DateRangeTo = QDate(2024, 3, 31);
        HandOver.Period.WorkingDate = QDate(2024, 5, 15);
    }

    test::RecordingResponder responder;
};

}  // namespace

TEST_F(DateDialogsTest, RangeDialogOpensOnTheRangeInForceAndStoresAnAcceptedOne)
{
    // The cast below rests on this key: the function is run for the form registered under the
    // name, so key and type must change together.
    responder.plays[FormNames::frmZakresDat] = [](QDialog* dialog) {
        auto* form = static_cast<frmZakresDat*>(dialog);
        EXPECT_EQ(form->mvwDataOd->date(), QDate(2024, 3, 1));
        EXPECT_EQ(form->mvwDataDo->date(), QDate(2024, 3, 31));
        EXPECT_EQ(form->windowTitle(), GetText(QStringLiteral("frmZakresDat1")));
        EXPECT_EQ(form->Label1->text(), GetText(QStringLiteral("frmZakresDat6")));
        EXPECT_EQ(form->Label2->text(), GetText(QStringLiteral("frmZakresDat5")));
        // One day is a range.
        form->mvwDataOd->setDate(QDate(2024, 4, 10));
        form->mvwDataDo->setDate(QDate(2024, 4, 10));
        form->cmdOk->click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(QStringLiteral("frmZakresDat")), QDialog::Accepted);
    EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2024, 4, 10));
    EXPECT_EQ(HandOver.Period.DateRangeTo, QDate(2024, 4, 10));
    EXPECT_TRUE(responder.messages.empty());
}

// A first day later than the last is refused with a message and not stored:
// the dialog stays open, Cancel then leaves the range as it was, and a
// corrected range is stored.
TEST_F(DateDialogsTest, RefusedRangeIsNotStored)
{
    // Both rounds begin with the refused range of 2 June to 1 June; the second then moves the last
    // day to 30 June and accepts again.
    for (const bool correctAfterwards : {false, true}) {
        SCOPED_TRACE(correctAfterwards ? "corrected" : "cancelled");
        responder.messages.clear();
        responder.plays[FormNames::frmZakresDat] = [&](QDialog* dialog) {
            auto* form = static_cast<frmZakresDat*>(dialog);
            // Counts how often the dialog ends: still 0 after the refused OK, which shows it
            // stayed open, and 1 after Cancel or the second OK.
            QSignalSpy finished(form, &QDialog::finished);
            form->mvwDataOd->setDate(QDate(2024, 6, 2));
            form->mvwDataDo->setDate(QDate(2024, 6, 1));
            form->cmdOk->click();
            EXPECT_EQ(finished.count(), 0);
            EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2024, 3, 1));
            EXPECT_EQ(HandOver.Period.DateRangeTo, QDate(2024, 3, 31));
            if (correctAfterwards) {
                form->mvwDataDo->setDate(QDate(2024, 6, 30));
                form->cmdOk->click();
            } else {
                form->cmdAnuluj->click();
            }
            EXPECT_EQ(finished.count(), 1);
            return form->result();
        };
        ShowModal(QStringLiteral("frmZakresDat"));
        // One message in either round: the corrected OK must not add another.
        ASSERT_EQ(responder.messages.size(), 1);
        const test::MessageCall& m = responder.messages.front();
        EXPECT_EQ(m.text, GetText(QStringLiteral("frmZakresDat7")));
        EXPECT_EQ(m.title, GetText(QStringLiteral("frmZakresDat8")));
        EXPECT_EQ(m.buttons, 1);
        EXPECT_EQ(m.icon, 2);
        EXPECT_EQ(HandOver.Period.DateRangeFrom, correctAfterwards ? QDate(2024, 6, 2) : QDate(2024, 3, 1));
        EXPECT_EQ(HandOver.Period.DateRangeTo, correctAfterwards ? QDate(2024, 6, 30) : QDate(2024, 3, 31));
        // The corrected round has stored its June dates, so the range goes back to March and
        // neither round depends on the order they run in.
        HandOver.Period.DateRangeFrom = QDate(2024, 3, 1);
        HandOver.Period.DateRangeTo = QDate(2024, 3, 31);
    }
}

TEST_F(DateDialogsTest, CancelAndCloseBoxStoreNothing)
{
    responder.plays[FormNames::frmZakresDat] = [](QDialog* dialog) {
        auto* form = static_cast<frmZakresDat*>(dialog);
        // A date is changed before each way out, as an untouched dialog would leave the same
        // values even if Cancel stored them.
        form->mvwDataOd->setDate(QDate(2020, 1, 1));
        form->cmdAnuluj->click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(QStringLiteral("frmZakresDat")), QDialog::Rejected);
    responder.plays[FormNames::frmZmianaDaty] = [](QDialog* dialog) {
        auto* form = static_cast<frmZmianaDaty*>(dialog);
        form->mvwData->setDate(QDate(2020, 1, 1));
        form->cmdAnuluj->click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(QStringLiteral("frmZmianaDaty")), QDialog::Rejected);
    // Replaces the function above for the same form, so the next ShowModal leaves by reject() and
    // not by the Cancel button.
    responder.plays[FormNames::frmZmianaDaty] = [](QDialog* dialog) {
        static_cast<frmZmianaDaty*>(dialog)->mvwData->setDate(QDate(2020, 1, 1));
        dialog->reject();  // Esc or the title bar's close box
        return dialog->result();
    };
    ShowModal(QStringLiteral("frmZmianaDaty"));
    // Read after all three dialogs, so a date stored by one of them would show as 1 January 2020.
    EXPECT_EQ(HandOver.Period.DateRangeFrom, QDate(2024, 3, 1));
    EXPECT_EQ(HandOver.Period.WorkingDate, QDate(2024, 5, 15));
}

TEST_F(DateDialogsTest, WorkingDateDialogOpensOnTheWorkingDateAndStoresTheChoice)
{
    responder.plays[FormNames::frmZmianaDaty] = [](QDialog* dialog) {
        auto* form = static_cast<frmZmianaDaty*>(dialog);
        EXPECT_EQ(form->mvwData->date(), QDate(2024, 5, 15));
        EXPECT_EQ(form->Label1->text(), GetText(QStringLiteral("frmZmianaDaty4")));
        EXPECT_EQ(form->mvwData->toolTip(), GetText(QStringLiteral("frmZmianaDaty3")));
        // The chosen day lies in another year than the one shown, so day, month and year must all
        // be carried over.
        form->mvwData->setDate(QDate(2023, 12, 31));
        form->cmdOk->click();
        return form->result();
    };
    EXPECT_EQ(ShowModal(QStringLiteral("frmZmianaDaty")), QDialog::Accepted);
    EXPECT_EQ(HandOver.Period.WorkingDate, QDate(2023, 12, 31));
}
