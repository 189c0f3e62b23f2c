/*
 * Runs an outside program and gathers its exit code, standard output and standard error into a
 * ToolRun. RunTool picks the way at compile time. Off Windows it starts the program with QProcess
 * and waits for it. On Windows it writes the command into the folder named by KORVANE_UNIX_TOOLS
 * and polls there for answer files under the same id. Both ways set ok only for exit code 0.
 */
#include "unixtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

namespace uitest {

namespace {

// Marked maybe_unused because each build calls only one of the two helpers.
[[maybe_unused]] ToolRun runHere(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    const bool finished = process.waitForFinished(timeoutMs);
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    // A timeout or a crash leaves -1, so ok stays false whatever the program printed.
    run.exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.ok = run.exitCode == 0;
    if (!process.errorString().isEmpty() && !finished)
        run.errors += process.errorString().toUtf8();
    return run;
}

[[maybe_unused]] ToolRun runThroughBridge(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ToolRun run;
    QString bridge = qEnvironmentVariable("KORVANE_UNIX_TOOLS");
    if (bridge.isEmpty()) {
        run.errors = "KORVANE_UNIX_TOOLS is not set: run inside tests/support/with-wine.sh";
        return run;
    }
    // The bridge's folder is a Linux path; Wine shows the Linux root as Z:.
    if (bridge.startsWith(QLatin1Char('/')))
        bridge.prepend(QStringLiteral("Z:"));
    const QDir dir(bridge);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);

    // The program comes first, then each argument, separated by NUL bytes: "pdftoppm" with "-r"
    // and "150" becomes pdftoppm\0-r\0150.
    QByteArray request = program.toUtf8();
    for (const QString &argument : arguments)
        request += '\0' + argument.toUtf8();
    {
        // Scoped so the file is closed before the rename below.
        QFile file(dir.filePath(id + QStringLiteral(".tmp")));
        if (!file.open(QIODevice::WriteOnly) || file.write(request) != request.size()) {
            run.errors = "cannot write the request into " + bridge.toUtf8();
            return run;
        }
    }
    // Renamed into place, so the bridge never reads half a request.
    if (!QFile::rename(dir.filePath(id + QStringLiteral(".tmp")),
                       dir.filePath(id + QStringLiteral(".args")))) {
        run.errors = "cannot hand the request to the bridge";
        return run;
    }

    const QString codeFile = dir.filePath(id + QStringLiteral(".code"));
    const QDeadlineTimer deadline(timeoutMs);
    // The .code file marks the answer as ready; it is checked every 20 ms until the deadline.
    while (!QFile::exists(codeFile)) {
        if (deadline.hasExpired()) {
            run.errors = "the bridge did not answer in time";
            return run;
        }
        QThread::msleep(20);
    }
    // A missing or unreadable file reads as empty and is still removed.
    const auto readAndRemove = [&](const QString &suffix) {
        QFile file(dir.filePath(id + suffix));
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        file.remove();
        return content;
    };
    run.output = readAndRemove(QStringLiteral(".out"));
    run.errors = readAndRemove(QStringLiteral(".err"));
    bool number = false;
    // "0\n" trims to 0; text that is not a number gives -1.
    run.exitCode = readAndRemove(QStringLiteral(".code")).trimmed().toInt(&number);
    if (!number)
        run.exitCode = -1;
    run.ok = run.exitCode == 0;
    return run;
}

} // namespace

ToolRun RunTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
#ifdef Q_OS_WIN
    return runThroughBridge(program, arguments, timeoutMs);
#else
    return runHere(program, arguments, timeoutMs);
#endif
}

} // namespace uitest
