/*
 * Lets the user pick the first and last day of a period and passes the pair through the shared
 * HandOver.Period. The constructor makes the labels and pickers, then Form_Load fills in the texts
 * and the dates in force. This class writes the dates back in cmdOk_Click alone, and both
 * together. The OK, Cancel and help buttons come from DateDialog.
 */
#include "core/dialogs/frmZakresDat.h"

#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FormNames.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace brivna {

frmZakresDat::frmZakresDat(QWidget* parent) : DateDialog(parent, FormNames::frmZakresDat)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(120, 120, 1950, 255));
    mvwDataOd = NewDatePicker(this, QStringLiteral("mvwDataOd"));
    mvwDataOd->setGeometry(TwipsRect(120, 390, 1950, 330));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(2250, 120, 1950, 255));
    mvwDataDo = NewDatePicker(this, QStringLiteral("mvwDataDo"));
    mvwDataDo->setGeometry(TwipsRect(2250, 390, 1950, 330));

    // Has to come last: Form_Load uses the labels and pickers, which are null until made above.
    Form_Load();
}

void frmZakresDat::Form_Load()
{
    setWindowTitle(GetText(QStringLiteral("frmZakresDat1"), QStringLiteral("Wybór zakresu dat")));
    mvwDataDo->setToolTip(
        GetText(QStringLiteral("frmZakresDat2"), QStringLiteral("Wybierz datę końcową żądanego okresu")));
    mvwDataOd->setToolTip(
        GetText(QStringLiteral("frmZakresDat3"), QStringLiteral("Wybierz datę początkową żądanego okresu")));
    cmdAnuluj->setText(GetText(QStringLiteral("frmZakresDat4"), QStringLiteral("Anuluj")));
    Label2->setText(GetText(QStringLiteral("frmZakresDat5"), QStringLiteral("Do dnia")));
    Label1->setText(GetText(QStringLiteral("frmZakresDat6"), QStringLiteral("Od dnia")));
    cmdPomoc->setText(GetText(QStringLiteral("frmZakresDat9"), QStringLiteral("Pomoc")));
    // An invalid stored date is passed over, and the picker keeps the date it was made with. Each
    // end is checked on its own.
    if (HandOver.Period.DateRangeFrom.isValid())
        mvwDataOd->setDate(HandOver.Period.DateRangeFrom);
    if (HandOver.Period.DateRangeTo.isValid())
        mvwDataDo->setDate(HandOver.Period.DateRangeTo);
}

// A first day later than the last is refused before anything is stored, so
// that Cancel afterwards leaves the range in force as it was.
void frmZakresDat::cmdOk_Click()
{
    const QDate first = mvwDataOd->date();
    const QDate last = mvwDataDo->date();
    // Equal days pass as a range of one day: 5 May to 5 May is stored, 6 May to 5 May is refused.
    if (first > last) {
        MyMsgBox(GetText(QStringLiteral("frmZakresDat7"),
                         QStringLiteral("Data początkowa nie może być późniejsza niż data końcowa.")),
                 1, GetText(QStringLiteral("frmZakresDat8"), QStringLiteral("Błędny zakres dat")), 2);
        // Without accept() the dialog stays open, both dates still in the pickers to be corrected.
        return;
    }
    HandOver.Period.DateRangeFrom = first;
    HandOver.Period.DateRangeTo = last;
    accept();
}

}  // namespace brivna
