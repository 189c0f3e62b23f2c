#pragma once
// The jobs the private test printer (tests/support/with-printer.sh) has
// received, each kept as a PDF in its output folder.

#include <QString>
#include <QStringList>

namespace uitest {

// The printer's output folder; empty outside with-printer.sh.
QString printOut();
// The PDFs received so far, in the order the printer got them.
QStringList printedFiles();
// Waits until `count` jobs are complete and returns the newest one's path;
// empty if they do not arrive.
QString waitForJob(int count);

} // namespace uitest
