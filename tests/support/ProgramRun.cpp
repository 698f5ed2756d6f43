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
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(20);
    }
    ProgramRun result;
    if (process.state() != QProcess::NotRunning) {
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

void ExpectBrivnaStartsOn(const QString& brivna, const QString& dataFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("program"));
    const QString runtime = root.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/dane")) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(brivna, program + QStringLiteral("/brivna")));
    ASSERT_TRUE(QFile::copy(dataFile, program + QStringLiteral("/dane/fendro.fns")));
    const ProgramRun run = RunProgram(program + QStringLiteral("/brivna"), {QStringLiteral("a")},
                                      ProgramEnvironment(root.path(), runtime));
    EXPECT_EQ(run.status, 0) << "Brivna's start refuses the data file: " << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/dane/cont.rmd")))
        << "Brivna's start refuses the data file";
}

}  // namespace brivna::test
