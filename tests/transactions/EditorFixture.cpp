#include "tests/transactions/EditorFixture.h"

#include "core/data/CoreQueries.h"
#include "core/data/Texts.h"
#include "core/ui/FormNames.h"
#include "transactions/TransactionQueries.h"
#include "transactions/TransactionsForms.h"

namespace brivna::test {

QStringList StandInForms()
{
    return {FormNames::frmPrzegladKont,       FormNames::frmPrzegladKategorii,  FormNames::frmPrzegladKontrahentow,
            FormNames::frmSzablonyZewnetrzne, FormNames::frmSzablonyWewnetrzne, FormNames::frmKalkulator};
}

void EditorTest::SetUp()
{
    WindowTest::SetUp();
    RegisterTransactionsForms();
    RegisterStandIns(StandInForms());
}

void EditorTest::playAccountPick(const AccountRecord& account)
{
    responder.plays[FormNames::frmPrzegladKont] = [account](QDialog* dialog) {
        HandOver.Picked.CurrentAccount = account;
        dialog->accept();
        return dialog->result();
    };
}

void EditorTest::playCategoryPick(const QString& code, const QString& name)
{
    responder.plays[FormNames::frmPrzegladKategorii] = [code, name](QDialog* dialog) {
        HandOver.Picked.CurrentCategory.Code = code;
        HandOver.Picked.CurrentCategory.Name = name;
        // The parent is the code without its last letter: "ab" gives "a", while the one-letter "a"
        // is top level and gives "-".
        HandOver.Picked.CurrentCategory.ParentCode = code.size() > 1 ? code.left(code.size() - 1) : QStringLiteral("-");
        dialog->accept();
        return dialog->result();
    };
}

void EditorTest::playCounterpartyPick(qint64 id, const QString& shortName)
{
    responder.plays[FormNames::frmPrzegladKontrahentow] = [id, shortName](QDialog* dialog) {
        HandOver.Picked.CurrentCounterparty = {id, shortName};
        dialog->accept();
        return dialog->result();
    };
}

AccountRecord EditorTest::pickedAccount(qint64 id)
{
    Recordset rs = db().query({"SELECT nazwa, rodzaj FROM konta WHERE id=?", {id}});
    // Fields not set below keep their defaults; the id is stored even if no row has it.
    AccountRecord account;
    account.Id = id;
    account.Name = rs.text(QStringLiteral("nazwa"));
    account.Kind = int(rs.id(QStringLiteral("rodzaj")));
    account.Balance = QueryAccountBalance(db(), id);
    account.CreationDate = QueryAccountCreationDate(db(), id);
    return account;
}

QString EditorTest::text(const QString& key) { return GetText(key); }

QStringList EditorTest::texts(const QString& form, const std::vector<int>& numbers)
{
    QStringList result;
    for (int number : numbers)
        result << text(form + QString::number(number));
    return result;
}

QStringList EditorTest::messageTitles() const
{
    QStringList titles;
    for (const MessageCall& m : responder.messages)
        titles << m.title;
    return titles;
}

int EditorTest::count(const char* table)
{
    // A table name cannot be a bound parameter, so it goes into the SQL text; pass literals only.
    return db().scalar({QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))}).toInt();
}

}  // namespace brivna::test
