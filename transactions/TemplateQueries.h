#pragma once
// Every statement of the templates: income/expense templates (szablony) and
// transfer templates (szablonywewnetrzne), their lists, one template with the
// names it refers to, and writing and deleting one. Free functions on a
// connection, returning rows; texts are bound as they were typed.

#include "core/data/Database.h"

#include <QString>

#include <optional>
#include <vector>

namespace brivna {

// ---- Income and expense templates ---------------------------------------------------

// One row of the income/expense template list. A template is listed only
// while its account exists and its category exists among the categories of
// the template's own kind.
struct ExternalTemplateRow {
    qint64 id = 0;
    QString name;
    QString categoryName;
    QString accountName;
    int accountKind = 0;
    QString counterpartyShortName;  // empty when the template has none
    QString description;
};
// The templates of one kind (1 income, 2 expense) in name order; a search
// text (trimmed; blanks only = none) keeps those whose counterparty, name,
// description, account or category contains it, ignoring case.
std::vector<ExternalTemplateRow> QueryExternalTemplates(Database& db, int kind, const QString& search);

// One income/expense template with the names of what it refers to; none
// when the template, its account or its category is gone.
struct ExternalTemplate {
    qint64 id = 0;
    int kind = 0;
    QString name;
    QString description;
    qint64 accountId = 0;
    QString accountName;
    int accountKind = 0;
    QString categoryCode;
    QString categoryName;
    qint64 counterpartyId = 0;
    QString counterpartyShortName;  // empty when the template has none
};
std::optional<ExternalTemplate> QueryExternalTemplate(Database& db, qint64 id);

// What the income/expense template dialog writes.
struct ExternalTemplateValues {
    int kind = 2;  // stored on insert only: an update keeps the row's kind
    QString name;
    qint64 accountId = 0;
    QString categoryCode;
    qint64 counterpartyId = 0;  // 0 = none
    QString description;
};
// The new template's id, or 0 when the statement failed.
qint64 InsertExternalTemplate(Database& db, const ExternalTemplateValues& values);
bool UpdateExternalTemplate(Database& db, qint64 id, const ExternalTemplateValues& values);
bool DeleteExternalTemplate(Database& db, qint64 id);

// ---- Transfer templates ------------------------------------------------------------

// One row of the transfer template list: listed while both accounts exist.
struct InternalTemplateRow {
    qint64 id = 0;
    QString name;
    QString sourceName;
    int sourceKind = 0;
    QString destinationName;
    int destinationKind = 0;
    QString description;
};
// All transfer templates in name order; a search text keeps those whose name,
// description, source or destination account name contains it.
std::vector<InternalTemplateRow> QueryInternalTemplates(Database& db, const QString& search);

// One transfer template with the names and kinds of both accounts; none when
// the template or either account is gone.
struct InternalTemplate {
    qint64 id = 0;
    QString name;
    QString description;
    qint64 sourceAccountId = 0;
    QString sourceName;
    int sourceKind = 0;
    qint64 destinationAccountId = 0;
    QString destinationName;
    int destinationKind = 0;
};
std::optional<InternalTemplate> QueryInternalTemplate(Database& db, qint64 id);

struct InternalTemplateValues {
    QString name;
    qint64 sourceAccountId = 0;
    qint64 destinationAccountId = 0;
    QString description;
};
qint64 InsertInternalTemplate(Database& db, const InternalTemplateValues& values);
bool UpdateInternalTemplate(Database& db, qint64 id, const InternalTemplateValues& values);
bool DeleteInternalTemplate(Database& db, qint64 id);

}  // namespace brivna
