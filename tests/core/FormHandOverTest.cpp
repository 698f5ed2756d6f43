// The hand-over between windows: inputs through the shared variables, one
// shared instance per form, unloading, refusals.
#include "core/state/SharedState.h"
#include "core/ui/Forms.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/StandIns.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace brivna {
namespace {

// A stand-in editor that records the inputs it was opened with.
struct OpenedWith {
    // The brace lists that fill this struct go by position, here and in the tests, so a reordered
    // member would silently swap the inputs or fail to compile.
    ListSources listSource = ListSources::Done;
    qint64 recordId = 0;
    EditRecordTypes recordType = EditRecordTypes::Expense;
};

class FakeEditor : public QDialog {
public:
    // Copies the shared inputs while the form is being made, so the log shows what the caller had
    // set before that moment. A value set later would not appear in it.
    explicit FakeEditor(std::vector<OpenedWith>& log) : box(this)
    {
        log.push_back({HandOver.Editor.ListSource, HandOver.Editor.EditRecordId, HandOver.Editor.EditRecordType});
    }
    // This is both a member and a child of the dialog. Members are destroyed before the QDialog
    // base deletes its children, so the box has left the child list by then and is not deleted
    // twice.
    QLineEdit box;
};

class FormHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory reaches the counter and the log through the captured fixture, so every
        // instance made in a test is counted and leaves one entry with its inputs.
        RegisterForm(QStringLiteral("frmEdycjaTransakcji"), [this] {
            ++created;
            return new FakeEditor(opened);
        });
        test::RegisterStandIns({QStringLiteral("frmKalkulator")});
    }

    // A function put into plays under a form's name acts as its user while the form is open.
    // ShowModal hands back what that function returns.
    test::RecordingResponder responder;
    std::vector<OpenedWith> opened;
    int created = 0;
};

TEST_F(FormHandOverTest, CalleeReadsTheInputsAndTheCallerReadsTheResultsAfterItUnloads)
{
    responder.plays[QStringLiteral("frmEdycjaTransakcji")] = [](QDialog* form) {
        HandOver.Picked.CurrentAccount.Id = 42;  // a result handed back
        form->accept();
        return form->result();
    };
    // Two rounds with different inputs show that the second opening reads fresh values. The second
    // id lies above the 32-bit limit of 4,294,967,295; cut to 32 unsigned bits it would arrive as
    // 2,705,032,704.
    for (const OpenedWith& inputs : {OpenedWith{ListSources::Planned, 0, EditRecordTypes::Income},
                                     OpenedWith{ListSources::Realise, 7'000'000'000, EditRecordTypes::Expense}}) {
        HandOver.Editor.ListSource = inputs.listSource;
        HandOver.Editor.EditRecordId = inputs.recordId;
        HandOver.Editor.EditRecordType = inputs.recordType;
        EXPECT_EQ(ShowModal(QStringLiteral("frmEdycjaTransakcji")), QDialog::Accepted);
        // The dialog is gone once ShowModal returns, so a caller can take results only from its
        // return value and from the shared variables.
        EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmEdycjaTransakcji")));
        EXPECT_EQ(HandOver.Picked.CurrentAccount.Id, 42);
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].listSource, ListSources::Planned);
    EXPECT_EQ(opened[0].recordId, 0);
    EXPECT_EQ(opened[1].listSource, ListSources::Realise);
    EXPECT_EQ(opened[1].recordId, 7'000'000'000);  // ids are 64-bit
    EXPECT_EQ(opened[1].recordType, EditRecordTypes::Expense);
    EXPECT_EQ(created, 2);  // a new instance for every use
}

TEST_F(FormHandOverTest, AFormAlreadyOpenIsRefusedWhileOthersOpenOverIt)
{
    int nested = 0;
    int other = 0;
    // The form asks for itself while it is still open. That call has to be refused before the
    // factory runs, which is why created stays at 1 and its name is listed once as shown.
    responder.plays[QStringLiteral("frmEdycjaTransakcji")] = [&](QDialog* form) {
        nested = ShowModal(QStringLiteral("frmEdycjaTransakcji"));
        other = ShowModal(QStringLiteral("frmKalkulator"));
        return form->result();
    };
    ShowModal(QStringLiteral("frmEdycjaTransakcji"));
    EXPECT_EQ(nested, ModalRefused);
    EXPECT_EQ(other, QDialog::Rejected);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(responder.shown, (std::vector<QString>{"frmEdycjaTransakcji", "frmKalkulator"}));
    // Refusing a form that is already open is silent, unlike the refusal of an unregistered name,
    // which puts up a system message.
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(FormHandOverTest, UnloadDeletesTheInstanceAndTheNextUseMakesANewOneInItsDesignState)
{
    auto* first = FormAs<FakeEditor>(QStringLiteral("frmEdycjaTransakcji"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Form(QStringLiteral("frmEdycjaTransakcji")), first);  // one shared instance
    // The typed text marks the first instance. Comparing addresses would not tell the two apart
    // reliably, since a new object may be given the memory of the deleted one.
    first->box.setText(QStringLiteral("typed"));
    // A QPointer turns null when its object is destroyed. No events are processed before the
    // check, so the deletion must be complete when UnloadForm returns.
    QPointer<QWidget> watch = first;
    UnloadForm(QStringLiteral("frmEdycjaTransakcji"));
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmEdycjaTransakcji")));

    auto* second = FormAs<FakeEditor>(QStringLiteral("frmEdycjaTransakcji"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->box.text().isEmpty());
    EXPECT_EQ(created, 2);
    UnloadForm(QStringLiteral("frmEdycjaTransakcji"));
}

TEST_F(FormHandOverTest, AFormMayUnloadItselfWhileItIsOpen)
{
    QPointer<QWidget> watch;
    bool refusedWhileClosing = false;
    // Here UnloadForm must not delete the dialog at once, because its result is still read two
    // lines further on. Until the outer ShowModal returns, the name also counts as in use, so
    // opening it again is refused; after that the instance is gone and the accepted result has
    // survived.
    responder.plays[QStringLiteral("frmEdycjaTransakcji")] = [&](QDialog* form) {
        watch = form;
        form->accept();
        UnloadForm(QStringLiteral("frmEdycjaTransakcji"));  // the handler's "unload me"
        refusedWhileClosing = ShowModal(QStringLiteral("frmEdycjaTransakcji")) == ModalRefused;
        return form->result();
    };
    EXPECT_EQ(ShowModal(QStringLiteral("frmEdycjaTransakcji")), QDialog::Accepted);
    EXPECT_TRUE(refusedWhileClosing);
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmEdycjaTransakcji")));
}

TEST(FormRegistryTest, ARealModalCallEndsWhenTheFormUnloadsItself)
{
    QPointer<QDialog> watch;
    RegisterForm(QStringLiteral("frmZmianaDaty"), [&] {
        watch = new QDialog;
        // The timer can fire only once an event loop runs, which is inside the modal call. Nobody
        // accepts the dialog, so the unload alone has to end that loop, and the result is
        // Rejected.
        QTimer::singleShot(0, watch, [] { UnloadForm(QStringLiteral("frmZmianaDaty")); });
        return watch.data();
    });
    EXPECT_EQ(ShowModal(QStringLiteral("frmZmianaDaty")), QDialog::Rejected);
    EXPECT_TRUE(watch.isNull());
    UnregisterForm(QStringLiteral("frmZmianaDaty"));
}

TEST(FormRegistryTest, AnUnregisteredFormSaysItIsNotAvailableAndAWindowThatIsNoDialogIsNotShownModally)
{
    test::RecordingResponder responder;
    EXPECT_EQ(ShowModal(QStringLiteral("frmRaportSumaryczny")), ModalRefused);
    ASSERT_EQ(responder.systemMessages.size(), 1);
    EXPECT_TRUE(responder.systemMessages[0].contains(QStringLiteral("nie jest jeszcze dostępne")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmRaportSumaryczny")));

    // The factory succeeds here, but it yields a plain QWidget. The refusal therefore comes after
    // the instance is made and before anything is shown.
    RegisterForm(QStringLiteral("frmMain"), [] { return new QWidget; });
    EXPECT_EQ(ShowModal(QStringLiteral("frmMain")), ModalRefused);
    EXPECT_TRUE(responder.shown.empty());
    UnregisterForm(QStringLiteral("frmMain"));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmMain")));
}

}  // namespace
}  // namespace brivna
