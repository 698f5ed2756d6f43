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

}  // namespace brivna
