#pragma once
// Runs a program of the machine the tests run on: pdftoppm, tesseract,
// lpadmin. A Linux test starts it itself; a Windows test under Wine cannot
// (Wine starts a Linux program but cannot wait for it or read its output),
// so it hands the command to the bridge beside its Wine desktop
// (tests/support/unix-tool-bridge.sh). Paths in the arguments may be either
// system's: the bridge turns Windows paths into the Linux paths behind them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace uitest {

struct ToolRun {
    bool ok = false; // ran to the end and exited with status 0
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ToolRun RunTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

} // namespace uitest
