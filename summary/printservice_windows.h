#pragma once
// The print spooler's words for a printer's state, read as Print's answer to
// "is it ready for a job?". Apart from the spooler itself so that every
// state, also those no test machine can put a printer in, can be checked.

#include "summary/printservice.h"

#include <QString>

#include <cstdint>

struct PrinterReadiness {
    PrintServiceProblem problem = PrintServiceProblem::None;
    QString attention; // with NeedsAttention, as PrintServiceState has it
};

// `status` and `attributes` as PRINTER_INFO_2 gives them (PRINTER_STATUS_*,
// PRINTER_ATTRIBUTE_*).
PrinterReadiness ReadinessFromPrinterStatus(std::uint32_t status, std::uint32_t attributes);

// What a failed spooler call's error code means for Print: Unreachable for a
// spooler that does not answer, AccessDenied, NoDefaultPrinter for a default
// that no longer exists; None for anything else.
PrintServiceProblem ProblemFromSpoolerError(std::uint32_t error);

// Whether a printer on these ports (PRINTER_INFO_2's pPortName, a list)
// may ask its user something when a document starts: a print-to-file
// printer ("PORTPROMPT:", "FILE:") asks for a file's name and place, a fax
// (SHRFAX:) or a note taker (nul:) for more. Local device ports (LPT1:,
// COM1:) and network ports ask nothing.
bool PortAsksTheUser(const QString &ports);

// What became of a job, from the error code the print engine took at the
// document call that failed (0: none failed).
struct PrintJobAnswer;
PrintJobAnswer AnswerFromJobError(std::uint32_t error, bool qtSawFailure);
