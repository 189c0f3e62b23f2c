#pragma once
// The jobs the private test printer (tests/support/with-printer.sh) has
// received, each kept as a PDF in its output folder.

#include <QString>
#include <QStringList>

class QPageSize;

namespace uitest {

// The printer's output folder; empty outside with-printer.sh.
QString printOut();
// The PDFs received so far, in the order the printer got them.
QStringList printedFiles();
// Waits until `count` jobs are complete and returns the newest one's path;
// empty if they do not arrive.
QString waitForJob(int count);

// Makes `media` ("iso_a5_148x210mm") and the orientation the default
// printer's defaults, as its user would: on Linux the queue's defaults
// (lpadmin), on Windows the user's default document settings for it
// (SetPrinter, as its Printing Preferences store them). False, with a
// warning, when it did not take.
bool SetDefaultPaper(const QString &media, bool landscape);

#ifdef Q_OS_WIN
// As a Windows user would: no printer chosen as the default (the user's
// Device setting gone), or the default printer set to be used offline, and
// online again.
bool UnsetDefaultPrinter();
bool UseDefaultPrinterOffline();
bool UseDefaultPrinterOnline();
#endif

} // namespace uitest
