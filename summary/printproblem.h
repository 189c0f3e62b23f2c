#pragma once
// What Print says when the print service reports, before anything is sent,
// that the page cannot be printed, or cannot print yet: what is wrong, and
// what to do about it.

#include "summary/printservice.h"

#include <QString>

// `printerName` is the default printer's; not used where there is none.
QString PrintProblemMessage(const PrintServiceState &state, const QString &printerName);

// What Print says when the print service has not answered in time.
// `pageMayPrint`: the page may have reached it, and may yet come out.
QString NotAnsweringMessage(bool pageMayPrint);
