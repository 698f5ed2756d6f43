#include "core/state/Setup.h"

#include "core/state/OnlinePassword.h"
#include "core/state/SetupQueries.h"
#include "core/state/SharedState.h"

namespace brivna {

void LoadSetup()
{
    SetupCopy.ChartMode = 0;
    if (ConnectDatabase()) {
        Database& db = *SharedDatabase();
        const SetupRowRead read = ReadSetupRow(db, SetupCopy);
        if (read == SetupRowRead::Read) {
            // Without an online account there is nothing to ask the secret store.
            // The start writes only into a file whose pages are sound: a
            // password still in the row leaves it only after that check.
            if (!SetupCopy.UserId.isEmpty() || !SetupCopy.OnlinePassword.isEmpty())
                SetupCopy.OnlinePassword =
                    TakeOnlinePassword(db, SetupCopy.OnlinePassword, [&db] { return db.checkPagesOnce(); }).text;
            return;
        }
        // A second row is never added: only a table read to be empty gets one,
        // and only into a file whose pages are sound (the start writes nothing
        // into a damaged file; a file without its row is seldom a large one).
        if (read == SetupRowRead::Empty && db.checkPagesOnce())
            InsertDefaultSetupRow(db);
    }
    SetupCopy.colours() = DefaultColourProfile();
}

}  // namespace brivna
