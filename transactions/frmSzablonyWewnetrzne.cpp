/*
 * Supplies the transfer-specific parts of the shared template list window: columns, captions,
 * rows, deletion and the delete question. The constructor names the list and editor forms for the
 * base class, then replaces the built-in texts with looked-up ones. Rows are produced on request
 * from the database and the search text, each carrying the template id beside its visible cells.
 */
#include "transactions/frmSzablonyWewnetrzne.h"

#include "core/data/Texts.h"
#include "core/state/Captions.h"
#include "core/ui/FormNames.h"
#include "transactions/TemplateQueries.h"
#include "transactions/WindowParts.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace brivna {

// Four columns as title and width. Their order is shared by headerKeys below and by the cells
// built in Rows, so the three must change together.
frmSzablonyWewnetrzne::frmSzablonyWewnetrzne(QWidget* parent) :
    TemplateListWindow(FormNames::frmSzablonyWewnetrzne, FormNames::frmEdycjaSzablonuWewnetrznego,
                       {{QStringLiteral("Nazwa"), 2000},
                        {QStringLiteral("Z konta"), 2500},
                        {QStringLiteral("Na konto"), 2500},
                        {QStringLiteral("Opis"), 2684}},
                       parent)
{
    // A starting title; the first entry of ApplyCaptions targets the same window title.
    setWindowTitle(QStringLiteral("Szablony transakcji wewnętrznych"));
    ApplyCaptions({
        {this, "frmSzablonyWewnetrzne1", Caption::Target::Title},
        {cmdKasuj, "frmSzablonyWewnetrzne2"},
        {cmdWybierz, "frmSzablonyWewnetrzne3"},
        {cmdAnuluj, "frmSzablonyWewnetrzne4"},
        {cmdNowySzablon, "frmSzablonyWewnetrzne5"},
        {cmdEdytuj, "frmSzablonyWewnetrzne6"},
        {Label1, "frmSzablonyWewnetrzne11"},
    });
    QTreeWidgetItem* header = lvwSzablonyTransakcji->headerItem();
    const char* headerKeys[] = {"frmSzablonyWewnetrzne7", "frmSzablonyWewnetrzne8", "frmSzablonyWewnetrzne9",
                                "frmSzablonyWewnetrzne10"};
    // The bound must equal the number of keys and columns, here four.
    for (int column = 0; column < 4; ++column)
        header->setText(column, GetText(headerKeys[column]));
    SetMenuTexts(GetText("frmSzablonyWewnetrzne12"), GetText("frmSzablonyWewnetrzne13"),
                 GetText("frmSzablonyWewnetrzne14"));
}

std::vector<std::pair<qint64, QStringList>> frmSzablonyWewnetrzne::Rows(Database& db, const QString& search)
{
    // Puts the account kind in brackets after the name: a name "A" whose kind text is "B" becomes
    // "A (B)". Source and destination both use it, which tells apart accounts of the same name but
    // different kinds.
    auto caption = [](const QString& name, int kind) {
        return name + QStringLiteral(" (") + AccountKindName(kind) + u')';
    };
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const InternalTemplateRow& row : QueryInternalTemplates(db, search)) {
        rows.push_back({row.id,
                        {row.name, caption(row.sourceName, row.sourceKind),
                         caption(row.destinationName, row.destinationKind), row.description}});
    }
    // No match gives an empty list.
    return rows;
}

bool frmSzablonyWewnetrzne::DeleteRow(Database& db, qint64 id) { return DeleteInternalTemplate(db, id); }

// The name is set in quotation marks after the looked-up text, so a template "Rent" ends the
// question with "Rent" ?. The second text of the pair is looked up separately and does not contain
// the name.
std::pair<QString, QString> frmSzablonyWewnetrzne::DeleteQuestion(const QString& name)
{
    return {GetText("frmSzablonyWewnetrzne15") + QStringLiteral(" \"") + name + QStringLiteral("\" ?"),
            GetText("frmSzablonyWewnetrzne16")};
}

}  // namespace brivna
