#pragma once
// A built program run as a black box: its exit status and what it wrote.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace brivna::test {

struct ProgramRun {
    int status = -1;  // -1 when it crashed or had to be stopped
    QString out;
    QString err;
};

// A bare environment for the program: the PATH, a home and a runtime folder
// of the test's own, a UTF-8 locale, and the sanitizers' settings where
// the test runs with them.
QProcessEnvironment ProgramEnvironment(const QString& home, const QString& runtime);

// Runs the program to its end (failing the test after a minute), serving
// this process's events meanwhile so that a channel of the test can answer it.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env);

// Brivna's start on a copy of `dataFile`, as a black box: `brivna`, the
// built program, runs from a program folder of its own in the reminder mode,
// which makes every check of the start and writes its file only on a data
// file it takes. Whether it starts, and what it said on its error output.
bool BrivnaStartsOn(const QString& brivna, const QString& dataFile, QString* why = nullptr);
void ExpectBrivnaStartsOn(const QString& brivna, const QString& dataFile);

}  // namespace brivna::test
