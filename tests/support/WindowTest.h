#pragma once
// The window tests' base: a fresh data file brought up to date with the
// edition's date patterns loaded, the edition and (when given) the locale and
// today fixed, the recording responder answering, and damage met by the
// connection said as the program says it. The forms loaded during
// the test are unloaded before the data file closes; the test main forgets the
// registrations, the pinned day and the shared state afterwards.

#include "tests/support/RecordingResponder.h"
#include "tests/support/StandIns.h"
#include "tests/support/TestDataFile.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <iosfwd>
#include <optional>

// Texts show as text in failed expectations.
void PrintTo(const QString& text, std::ostream* out);

namespace brivna::test {

class WindowTest : public DataFileTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What SetUp fixes before the data file is brought up to date; a fixture
    // sets them in its constructor.
    int edition = 2;                      // 1 Polish, 2 English
    std::optional<QLocale> systemLocale;  // with the decimal separator; none keeps the process's
    QDate pinnedDay;                      // Today() and the working date; none keeps the system's

    RecordingResponder responder;

private:
    std::optional<ScopedLocale> locale_;
};

}  // namespace brivna::test
