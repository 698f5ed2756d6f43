// Fetching a web address as text: what counts as a reply, the time-out, the
// size cap, the addresses that may be fetched, against a web server on
// 127.0.0.1 inside the test.
#include "core/platform/CodePage.h"
#include "core/platform/HttpFetch.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

using namespace std::chrono_literals;

class HttpFetchTest : public ::testing::Test {
protected:
    // A stalled reply ends in a second instead of 30, and a reply over the
    // cap is over it without a megabyte to send, however busy the machine.
    void SetUp() override { previous_ = SetFetchLimits({1s, 16 * 1024}); }
    void TearDown() override { SetFetchLimits(previous_); }

    FetchResult fetch(const ScriptedReply& reply)
    {
        server.replies = {reply};
        return FetchText(QUrl(server.address(QStringLiteral("/desk/page.php?a=1&b=%C5%BC"))));
    }

    LoopbackHttpServer server;

private:
    FetchLimits previous_;
};

TEST_F(HttpFetchTest, ASuccessfulReplyComesAsReceived)
{
    const struct {
        const char* name;
        QByteArray body;
        QString text;
    } cases[] = {
        {"plain", "ok 123", QStringLiteral("ok 123")},
        {"trailing line break kept", "brak\n", QStringLiteral("brak\n")},
        {"blanks kept", "  ok  \r\n", QStringLiteral("  ok  \r\n")},
        {"empty", "", QString()},
        {"UTF-8", "ok Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", QStringLiteral("ok Zażółć")},
        {"Windows-1250", "ok Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9", QStringLiteral("ok Zażółć gęślą")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult result = fetch({ScriptedReply::Kind::Answer, 200, c.body, true});
        EXPECT_EQ(result.outcome, FetchOutcome::Ok);
        EXPECT_EQ(result.httpStatus, 200);
        EXPECT_EQ(result.text, c.text);
    }
    // One plain GET per fetch, the query as given.
    ASSERT_EQ(server.requestLines.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(server.requestLines.first(), QStringLiteral("GET /desk/page.php?a=1&b=%C5%BC HTTP/1.1"));
}

TEST_F(HttpFetchTest, EveryOtherEndIsAFailureWithoutText)
{
    QByteArray overCap(CurrentFetchLimits().maxBytes + 1, 'x');
    const struct {
        const char* name;
        ScriptedReply reply;
        FetchOutcome outcome;
        int status;
    } cases[] = {
        {"server error with a good body", Reply(QStringLiteral("ok 1"), 500), FetchOutcome::HttpError, 500},
        {"not found", Reply(QStringLiteral("brak"), 404), FetchOutcome::HttpError, 404},
        {"redirect not followed", Reply(QString(), 302), FetchOutcome::HttpError, 302},
        {"stall past the time-out", StallingReply(), FetchOutcome::TimedOut, 0},
        {"over the cap, length declared", {ScriptedReply::Kind::Answer, 200, overCap, true}, FetchOutcome::TooLarge, 0},
        {"over the cap, length not declared",
         {ScriptedReply::Kind::Answer, 200, overCap, false},
         FetchOutcome::TooLarge,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult result = fetch(c.reply);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.httpStatus, c.status);
        EXPECT_TRUE(result.text.isEmpty());
    }
}

TEST_F(HttpFetchTest, AReplyExactlyAtTheCapIsStillAReply)
{
    const QByteArray atCap(CurrentFetchLimits().maxBytes, 'x');
    const FetchResult whole = fetch({ScriptedReply::Kind::Answer, 200, atCap, true});
    EXPECT_EQ(whole.outcome, FetchOutcome::Ok);
    EXPECT_EQ(whole.text.size(), atCap.size());
}

// `bytes` zero bytes packed with gzip, made as a stream: the packed reply
// is small, what it unpacks to is not.
QByteArray GzippedZeros(qint64 bytes)
{
    QProcess gzip;
    gzip.start(QStringLiteral("sh"),
               {QStringLiteral("-c"), QStringLiteral("head -c %1 /dev/zero | gzip -9").arg(bytes)});
    EXPECT_TRUE(gzip.waitForFinished(60'000));
    return gzip.readAllStandardOutput();
}

// The reply is asked for as it is; one packed all the same is no text, and a
// packed bomb (160 MiB of zeros in 160 KiB, under the cap) ends the fetch at
// once: unpacked, it held the fetch to its time-out.
TEST_F(HttpFetchTest, AReplyIsAskedForUncompressedAndACompressedOneIsRefusedAtOnce)
{
    SetFetchLimits({1s, 1024 * 1024});
    const QByteArray bomb = GzippedZeros(160 * 1024 * 1024);
    ASSERT_LT(bomb.size(), CurrentFetchLimits().maxBytes);
    const struct {
        const char* name;
        ScriptedReply reply;
        FetchOutcome outcome;
    } cases[] = {
        {"gzip bomb",
         {ScriptedReply::Kind::Answer, 200, bomb, true, "Content-Encoding: gzip\r\n"},
         FetchOutcome::ConnectionFailed},
        {"gzip bomb, length not declared",
         {ScriptedReply::Kind::Answer, 200, bomb, false, "Content-Encoding: gzip\r\n"},
         FetchOutcome::ConnectionFailed},
        {"deflate",
         {ScriptedReply::Kind::Answer, 200, qCompress("ok 1").mid(4), true, "Content-Encoding: deflate\r\n"},
         FetchOutcome::ConnectionFailed},
        {"said to be as it is",
         {ScriptedReply::Kind::Answer, 200, "ok 1", true, "Content-Encoding: identity\r\n"},
         FetchOutcome::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requestHeads.clear();
        const FetchResult result = fetch(c.reply);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.text, c.outcome == FetchOutcome::Ok ? QStringLiteral("ok 1") : QString());
        ASSERT_EQ(server.requestHeads.size(), 1);
        EXPECT_TRUE(server.requestHeads[0].toLower().contains("\r\naccept-encoding: identity\r\n"))
            << server.requestHeads[0].toStdString();
    }
}

TEST_F(HttpFetchTest, ARefusedConnectionFails)
{
    const FetchResult result = FetchText(QUrl(QStringLiteral("http://127.0.0.1:%1/page.php").arg(RefusingPort())));
    EXPECT_EQ(result.outcome, FetchOutcome::ConnectionFailed);
    EXPECT_TRUE(result.text.isEmpty());
}

TEST(HttpLimits, AFetchWaitsThirtySecondsForAtMostOneMebibyte)
{
    EXPECT_EQ(FetchLimits{}.timeout, 30s);
    EXPECT_EQ(FetchLimits{}.maxBytes, 1024 * 1024);
}

TEST(HttpAddresses, OnlyHttpsOrHttpToThisMachineMayBeFetched)
{
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://pomoc.brivna.example/question.php", true},
        {"HTTPS://pomoc.brivna.example/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.8.9.10/", true},
        {"http://[::1]:81/", true},
        {"http://localhost/", true},
        {"http://pomoc.brivna.example/", false},
        {"http://10.0.0.1/", false},
        {"http://localhost.brivna.example/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedAddress(QUrl(QString::fromLatin1(c.address))), c.allowed) << c.address;

    // Refused before anything goes out.
    EXPECT_EQ(FetchText(QUrl(QStringLiteral("http://pomoc.brivna.example/"))).outcome, FetchOutcome::AddressRefused);
}

TEST(HttpAddresses, MessagesNameTheAddressWithoutCredentialsOrQuery)
{
    EXPECT_EQ(AddressForMessages(QUrl(QStringLiteral("https://jan:sekret@pomoc.brivna.example:444/a/question.php"
                                                     "?userid=abc123&haslo=sekret#x"))),
              QStringLiteral("https://pomoc.brivna.example:444/a/question.php"));
}

TEST(CodePage, Windows1250ReadsBackWhatItWrites)
{
    const QString text = QStringLiteral("Zażółć gęślą jaźń ĄĘŚŹŻ €");
    EXPECT_EQ(FromWindows1250(ToWindows1250(text)), text);
    EXPECT_EQ(FromWindows1250(QByteArray("\x98")), QStringLiteral("\uFFFD"));  // undefined in the code page
}

}  // namespace
}  // namespace brivna::test
