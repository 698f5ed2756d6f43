/*
 * Gives the transfer-order tests their sample slip, their lookups over recorded drawing calls and
 * their database rows. The recording target only collects what a layout draws; the lookups here
 * then filter those lists by place, text or kind. SetUp has to run before the row helpers, because
 * setPayer updates a settings row that must already exist and addPlannedExpense books on the
 * account SetUp creates.
 */
#include "tests/transferorders/TransferOrdersFixture.h"

#include "core/data/Database.h"
#include "core/dialogs/DialogsForms.h"
#include "core/state/SetupQueries.h"
#include "core/ui/Forms.h"
#include "transferorders/TransferOrdersForms.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace brivna::test {

bool SamePoint(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3; }

// Both layout flags, the currency and the ids keep the record's defaults; a test sets the flags it
// needs on its own copy.
TransferSlipRecord SampleSlip()
{
    TransferSlipRecord slip;
    slip.RecipientName = QStringLiteral("Spółdzielnia Mieszkaniowa");
    slip.RecipientNameCd = QStringLiteral("Kraków ul. Długa 5");
    slip.RecipientLk = QStringLiteral("61");
    slip.RecipientBank = QStringLiteral("10901014");
    slip.RecipientAccount = QStringLiteral("0000071219812874");
    slip.Amount = QStringLiteral("1250,07");
    slip.SenderName = QStringLiteral("Jan Kowalski");
    slip.SenderNameCd = QStringLiteral("Warszawa ul. Lipowa 1");
    slip.SenderLk = QStringLiteral("27");
    slip.SenderBank = QStringLiteral("11402004");
    slip.SenderAccount = QStringLiteral("0000300201355387");
    slip.Title = QStringLiteral("Czynsz za czerwiec");
    slip.TitleCd = QStringLiteral("lokal 12");
    return slip;
}

// Returns every match, so comparing with a one-element list also catches a text printed twice at
// the same point.
std::vector<QString> RecordingSheetTarget::textsAt(QPointF at) const
{
    std::vector<QString> found;
    for (const DrawnText& t : texts) {
        if (SamePoint(t.at, at))
            found.push_back(t.text);
    }
    return found;
}

std::vector<QPointF> RecordingSheetTarget::placesOf(const QString& text) const
{
    std::vector<QPointF> found;
    for (const DrawnText& t : texts) {
        if (t.text == text)
            found.push_back(t.at);
    }
    return found;
}

std::vector<DrawnShape> RecordingSheetTarget::shapesOf(DrawnShape::Kind kind) const
{
    std::vector<DrawnShape> found;
    for (const DrawnShape& s : shapes) {
        if (s.kind == kind)
            found.push_back(s);
    }
    return found;
}

void TransferOrdersTest::SetUp()
{
    WindowTest::SetUp();
    RegisterDialogsForms();
    RegisterTransferOrdersForms();
    // Inserts only into an empty table: setPayer's UPDATE would otherwise match no row and change
    // nothing.
    if (db().scalar("SELECT COUNT(*) FROM setup").toInt() == 0) {
        ASSERT_TRUE(InsertDefaultSetupRow(db()));
    }
    account = addAccount(QStringLiteral("Konto bieżące"), 2);
}

qint64 TransferOrdersTest::addPayee(const QString& name, const QString& street, const QString& town, const QString& lk,
                                    const QString& bank, const QString& account)
{
    // The short name is cut to 16 characters: "Spółdzielnia Mieszkaniowa" is stored as
    // "Spółdzielnia Mie".
    EXPECT_TRUE(
        db().execute({"INSERT INTO kontrahent (skrocona, nazwa, adres, miasto, lk, bank, konto) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {name.left(16), name, street, town, lk, bank, account}}));
    // Must directly follow the insert, as a later one would change the id.
    return db().lastInsertId();
}

void TransferOrdersTest::setPayer(const QString& first, const QString& last, const QString& street, const QString& town,
                                  const QString& lk, const QString& bank, const QString& account)
{
    EXPECT_TRUE(db().execute({"UPDATE setup SET imie=?, nazwisko=?, ulica=?, miasto=?, lk=?, bank=?, konto=?",
                              {first, last, street, town, lk, bank, account}}));
}

qint64 TransferOrdersTest::addPlannedExpense(qint64 counterparty, double amount, const QString& description)
{
    return addEntry("zaplanowane", QDate(2024, 6, 10), 2, amount, account, QStringLiteral("a"), counterparty,
                    description);
}

void TransferOrdersTest::installStrips(const QStringList& letters)
{
    const QDir source(QStringLiteral(BRIVNA_SOURCE_DIR "/data/strips"));
    // QFile::copy refuses to overwrite, so installing the same letter twice into one folder fails
    // the test.
    for (const QString& letter : letters)
        ASSERT_TRUE(QFile::copy(source.filePath(letter + QStringLiteral(".bmp")),
                                DataFolder() + u'/' + letter + QStringLiteral(".bmp")));
}

}  // namespace brivna::test
