// The free-text search over done incomes and expenses: the description, both
// amounts as they are shown, the category, the counterparty and the account.
#include "core/data/Database.h"
#include "core/data/Formats.h"
#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/frmMain.h"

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
    // The amounts are matched as the lists show them: two decimals with the
    // locale's separator.
    EntryListFilter& filter = HandOver.Browser.TransactionFilter.Filter;
    filter = {};
    filter.SearchPhrase = phrase;
    filter.DecimalSeparator = QString(Env.DecimalSeparator);
    HandOver.Browser.TransactionFilter.Caption =
        GetText(QStringLiteral("frmMain181"), QStringLiteral("Wyniki wyszukiwania:")) + QStringLiteral(" \"") + phrase
        + u'"';
    HandOver.Period.PeriodKind = PeriodKinds::All;
    HandOver.Editor.EditListIndex = 0;
    HandOver.Editor.ListSource = ListSources::Done;
    ShowModal(FormNames::frmPrzegladTransakcji);
}

void frmMain::txtSzukaj_GotFocus() { txtSzukaj->selectAll(); }

}  // namespace brivna
