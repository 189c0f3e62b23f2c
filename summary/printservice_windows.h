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
