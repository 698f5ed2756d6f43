#pragma once
// The wizard's run after its first step: the account, counterparty and colour
// pages one after another, each shown when the one before it has closed, led
// by how each one closed.

#include "wizard/WizardQueries.h"

namespace brivna {

// Shows the steps after the category step in turn: Next goes on, Back (or a
// page closed in another way) goes back, Abort and Finish end the run.
// Returns WizardFinish or WizardAbort when the run has ended, WizardBack when
// the user went back to the category step.
int RunStepsAfterCategories();

// The column of the category sets' names in the edition's language, as the
// texts table names it (key "OgolneJezyk"), among the known columns; the
// edition's own column when the text names none of them.
SetNameColumn EditionSetNameColumn();

// Runs the first-run wizard when the data file holds no categories, accounts
// and counterparties, or when a run of the wizard was left half way; an
// abandoned wizard leaves no accounts and counterparties. A file whose pages
// are damaged gets no wizard, nor anything else written. Sets
// Env.FirstRunWizardRan.
void RunFirstStartWizard();

// The wizard from its category step, as "start over" runs it on a file whose
// bookkeeping data has gone: an unfinished run is taken back.
void RunWizardFromCategoryPage();

// Takes back the accounts and counterparties that a wizard left before its
// end had saved; when that fails, says so (the rows stay in the file).
void DiscardAbandonedWizard();

// True when kategorie, konta and kontrahent all hold no rows. A count that
// cannot be read counts as "not empty".
bool IsDatabaseEmpty();

// Lets the main window's "start over" reach the wizard (core/ui/WizardLink.h).
void InstallWizardLink();

}  // namespace brivna
