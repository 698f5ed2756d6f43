/*
 * Starts a built program in an environment made from scratch and collects its exit status and
 * output. On top of that, a copy of Brivna and of a data file is run in a temporary folder, and
 * the start is judged by the exit status together with a file found there afterwards.
 */
#include "tests/support/ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivna::test {

QProcessEnvironment ProgramEnvironment(const QString& home, const QString& runtime)
{
    // Starts out empty, not as a copy of this process's environment, so a variable not named here
    // does not reach the program.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // A run under the sanitizers (scripts/test) has the program halt at
    // their first report as well.
    for (const char* sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(sanitizer))
            env.insert(QLatin1String(sanitizer), qEnvironmentVariable(sanitizer));
    }
    return env;
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const QDeadlineTimer deadline(60000);
    // Takes turns between this process's events and the child's. processEvents() returns at once
    // when nothing is pending, so the wait of up to 20 ms is what keeps the loop from spinning.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(20);
    }
    ProgramRun result;
    if (process.state() != QProcess::NotRunning) {
        // The second wait lets the killed process end before its QProcess goes out of scope; the
        // result keeps status -1 and empty output.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end";
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool BrivnaStartsOn(const QString& brivna, const QString& dataFile, QString* why)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString runtime = root.filePath(QStringLiteral("run"));
    // The order matters: QFile::copy() makes no folders, so dane has to exist before the data file
    // goes in, under the fixed name fendro.fns.
    if (!root.isValid() || !QDir().mkpath(program + QStringLiteral("/dane")) || !QDir().mkpath(runtime)
        || !QFile::copy(brivna, program + QStringLiteral("/brivna"))
        || !QFile::copy(dataFile, program + QStringLiteral("/dane/fendro.fns"))) {
        ADD_FAILURE() << "cannot make a program folder for Brivna";
        return false;
    }
    // mkpath() leaves the mode to the umask, while a runtime folder is meant to be open to its
    // owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ProgramRun run = RunProgram(program + QStringLiteral("/brivna"), {QStringLiteral("a")},
                                      ProgramEnvironment(root.path(), runtime));
    // Filled on success too, but left untouched when the program folder could not be made.
    if (why)
        *why = run.err;
    // The folder is new and began without cont.rmd, so finding it shows that this run wrote it.
    return run.status == 0 && QFileInfo::exists(program + QStringLiteral("/dane/cont.rmd"));
}

void ExpectBrivnaStartsOn(const QString& brivna, const QString& dataFile)
{
    QString why;
    EXPECT_TRUE(BrivnaStartsOn(brivna, dataFile, &why))
        << "Brivna's start refuses the data file: " << why.toStdString();
}

}  // namespace brivna::test
