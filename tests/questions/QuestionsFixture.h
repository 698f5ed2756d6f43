#pragma once
// A fresh data file with the settings row, an online account, the recording
// responder and a help desk served on 127.0.0.1 that the program is pointed
// at; a stalled reply times out in a second, and the size cap is small.

#include "core/data/SchemaUpgrade.h"
#include "core/platform/HttpFetch.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"
#include "core/ui/Colouring.h"
#include "questions/HelpDesk.h"
#include "questions/QuestionQueries.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestDataFile.h"

#include <QDate>

#include <chrono>

namespace brivna::test {

class QuestionsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        ASSERT_TRUE(UpgradeSchemaAndLoadFormats());
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
        SetupCopy.colours() = DefaultColourProfile();
        SetupCopy.UserId = QStringLiteral("abc123");
        SetupCopy.OnlinePassword = QStringLiteral("Tajne&1");
        PinToday(today);
        previousAddress_ = qgetenv(HelpDeskAddressVariable);
        pointAt(server.address(QStringLiteral("/pomoc/")));
        using namespace std::chrono_literals;
        previousLimits_ = SetFetchLimits({1s, 16 * 1024});
    }
    void TearDown() override
    {
        SetFetchLimits(previousLimits_);
        if (previousAddress_.isNull())
            qunsetenv(HelpDeskAddressVariable);
        else
            qputenv(HelpDeskAddressVariable, previousAddress_);
        ColourTargetForm = nullptr;
        DataFileTest::TearDown();
    }

    static void pointAt(const QString& address) { qputenv(HelpDeskAddressVariable, address.toUtf8()); }

    // A question as the dialog stores it, with what a send and a fetch add.
    qint64 addQuestion(const QString& text, const QString& sent = QString(), const QString& serverId = QString(),
                       const QString& answered = QString(), const QString& answer = QString())
    {
        const std::optional<qint64> id = InsertQuestion(db(), text);
        EXPECT_TRUE(id.has_value());
        if (!sent.isEmpty()) {
            EXPECT_TRUE(
                db().execute({"UPDATE pytania SET datawyslania=?, idpytania=? WHERE id=?", {sent, serverId, *id}}));
        }
        if (!answered.isEmpty()) {
            EXPECT_TRUE(
                db().execute({"UPDATE pytania SET dataodpowiedzi=?, odpowiedz=? WHERE id=?", {answered, answer, *id}}));
        }
        return id.value_or(0);
    }
    QuestionRow question(qint64 id) { return QueryQuestion(db(), id).value_or(QuestionRow{}); }
    // Every later change of the questions fails, as in a file that cannot be written.
    void failQuestionWrites()
    {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            ASSERT_TRUE(db().executeScript(QStringLiteral("CREATE TRIGGER pytania_read_only_%1 BEFORE %1 ON pytania "
                                                          "BEGIN SELECT RAISE(ABORT, 'read-only'); END;")
                                               .arg(QLatin1String(event))));
    }

    const QDate today{2024, 3, 15};
    LoopbackHttpServer server;
    RecordingResponder responder;
    FakeSecretStore store{false};
    ScopedSecretStore installed{store};

private:
    QByteArray previousAddress_;
    FetchLimits previousLimits_;
};

}  // namespace brivna::test
