// The free-text search over done incomes and expenses: the description, both
// amounts as they are shown, the category, the counterparty and the account.
#include "mainwindow/frmMain.h"
#include "core/data/Formats.h"
#include "core/ui/FormNames.h"

#include "core/data/Database.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "core/state/SharedState.h"
#include "core/data/Texts.h"

#include <QLineEdit>
#include <QTimer>

namespace brivna {

void frmMain::cmdSzukaj_Click()
{
    const QString phrase = TrimBlanks(txtSzukaj->text());
    if (phrase.isEmpty()) {
        MyMsgBox(GetText(QStringLiteral("frmMain179"), QStringLiteral("Wpisz tekst, którego chcesz szukać.")), 1,
                 GetText(QStringLiteral("frmMain180"), QStringLiteral("Wyszukiwanie")), 2);
        return;
    }
    // The typed text is a bound pattern: "*" and "?" keep their wildcard
    // meaning, every other character matches itself. The amounts are matched
    // as the lists show them: two decimals with the locale's separator; the
    // blank that groups their thousands on the screen may be typed or not.
    const QString pattern = ContainsPattern(phrase);
    const QString amountPattern = ContainsPattern(QString(phrase).remove(u' '));
    const QString separator(DecimalSeparator);
    TransactionFilter.Where = SqlCondition(" AND transakcje.konto=konta.id AND "
                                           "(transakcje.opis LIKE ? ESCAPE '\\'"
                                           " OR replace(printf('%.2f', transakcje.przychod), '.', ?) LIKE ? ESCAPE '\\'"
                                           " OR replace(printf('%.2f', transakcje.wydatek), '.', ?) LIKE ? ESCAPE '\\'"
                                           " OR kategorie.nazwa LIKE ? ESCAPE '\\'"
                                           " OR kontrahent.skrocona LIKE ? ESCAPE '\\'"
                                           " OR konta.nazwa LIKE ? ESCAPE '\\')",
                                           {pattern, separator, amountPattern, separator, amountPattern, pattern, pattern,
                                            pattern});
    TransactionFilter.Caption =
        GetText(QStringLiteral("frmMain181"), QStringLiteral("Wyniki wyszukiwania:")) + QStringLiteral(" \"") + phrase + u'"';
    PeriodKind = 0;
    EditListIndex = 0;
    ListSource = 2;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::txtSzukaj_GotFocus() { txtSzukaj->selectAll(); }

}  // namespace brivna
