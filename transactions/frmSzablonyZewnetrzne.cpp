/*
 * Supplies the income and expense parts of the shared template list window. One class serves both
 * kinds: CurrentTemplate.Kind in the shared state selects the rows and, after a reload, the window
 * title. It must therefore be set before the list is loaded. Starting a new template clears the
 * shared picks, so that choices left by other windows are not carried into it.
 */
#include "transactions/frmSzablonyZewnetrzne.h"

#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/state/SharedState.h"
#include "core/ui/FormNames.h"
#include "transactions/TemplateQueries.h"
#include "transactions/WindowParts.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace brivna {

// Five columns as title and width. headerKeys below and the cells in Rows follow the same order,
// so a change to one must be made in all three.
frmSzablonyZewnetrzne::frmSzablonyZewnetrzne(QWidget* parent) :
    TemplateListWindow(FormNames::frmSzablonyZewnetrzne, FormNames::frmEdycjaSzablonuZewnetrznego,
                       {{QStringLiteral("Nazwa"), 2000},
                        {QStringLiteral("Kategoria"), 1550},
                        {QStringLiteral("Konto"), 2900},
                        {QStringLiteral("Kontrahent"), 1550},
                        {QStringLiteral("Opis transakcji"), 2710}},
                       parent)
{
    // Stands only until AfterReload sets the title for the current kind.
    setWindowTitle(QStringLiteral("Szablony transakcji zewnętrzych"));
    ApplyCaptions({
        {this, "frmSzablonyZewnetrzne1", Caption::Target::Title},
        {cmdKasuj, "frmSzablonyZewnetrzne2"},
        {cmdWybierz, "frmSzablonyZewnetrzne3"},
        {cmdEdytuj, "frmSzablonyZewnetrzne4"},
        {cmdNowySzablon, "frmSzablonyZewnetrzne10"},
        {cmdAnuluj, "frmSzablonyZewnetrzne11"},
        {Label1, "frmSzablonyZewnetrzne12"},
    });
    QTreeWidgetItem* header = lvwSzablonyTransakcji->headerItem();
    const char* headerKeys[] = {"frmSzablonyZewnetrzne5", "frmSzablonyZewnetrzne6", "frmSzablonyZewnetrzne7",
                                "frmSzablonyZewnetrzne8", "frmSzablonyZewnetrzne9"};
    // The bound must equal the number of keys and columns, here five.
    for (int column = 0; column < 5; ++column)
        header->setText(column, GetText(headerKeys[column]));
    SetMenuTexts(GetText("frmSzablonyZewnetrzne13"), GetText("frmSzablonyZewnetrzne14"),
                 GetText("frmSzablonyZewnetrzne15"));
}

std::vector<std::pair<qint64, QStringList>> frmSzablonyZewnetrzne::Rows(Database& db, const QString& search)
{
    std::vector<std::pair<qint64, QStringList>> rows;
    // The kind is read from the shared state on each call, so a change to it shows at the next
    // load. The search text narrows the rows within that kind.
    for (const ExternalTemplateRow& row : QueryExternalTemplates(db, HandOver.Picked.CurrentTemplate.Kind, search)) {
        rows.push_back({row.id,
                        {row.name, row.categoryName,
                         row.accountName + QStringLiteral(" (") + AccountKindName(row.accountKind) + u')',
                         row.counterpartyShortName, row.description}});
    }
    return rows;
}

// The id alone identifies the template here; the kind is not passed.
bool frmSzablonyZewnetrzne::DeleteRow(Database& db, qint64 id) { return DeleteExternalTemplate(db, id); }

std::pair<QString, QString> frmSzablonyZewnetrzne::DeleteQuestion(const QString& name)
{
    return {GetText("frmSzablonyZewnetrzne20") + QStringLiteral(" \"") + name + QStringLiteral("\" ?"),
            GetText("frmSzablonyZewnetrzne21")};
}

// An id of 0 and an empty category code stand for no choice. Only these identifying fields are
// reset; the other fields of the three records keep their values, so the id or code has to be
// tested before they are used.
void frmSzablonyZewnetrzne::PrepareNew()
{
    HandOver.Picked.CurrentCounterparty.Id = 0;
    HandOver.Picked.CurrentAccount.Id = 0;
    HandOver.Picked.CurrentCategory.Code.clear();
}

// Kind 1 takes the first title; every other value takes the second.
void frmSzablonyZewnetrzne::AfterReload()
{
    setWindowTitle(
        GetText(HandOver.Picked.CurrentTemplate.Kind == 1 ? "frmSzablonyZewnetrzne16" : "frmSzablonyZewnetrzne18"));
}

}  // namespace brivna
