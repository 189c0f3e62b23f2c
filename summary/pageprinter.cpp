#include "summary/pageprinter.h"

#include "summary/pagepicture.h"
#include "summary/printproblem.h"
#include "summary/printrefusal.h"
#include "summary/printservice.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

PrintOutcome failure(const QString &message)
{
    return {PrintStatus::Failed, QStringLiteral("Print"), message};
}

// The page layout the default printer would use for any other document: its
// queue's default paper and orientation. Qt starts every printer on A4 in
// portrait, whatever the queue says.
void takePrinterDefaults(QPrinter &printer, const QPrinterInfo &info, const PrintServiceState &service)
{
    QPageSize paper = service.defaultPaper;
    if (!paper.isValid())
        paper = info.defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
    if (service.defaultLandscape)
        printer.setPageOrientation(QPageLayout::Landscape);
}

} // namespace

QPageSize MediaPageSize(const QString &media)
{
    // A media name ends in its size: "iso_a5_148x210mm", "na_letter_8.5x11in".
    static const QRegularExpression size(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)$"));
    const QRegularExpressionMatch match = size.match(media);
    if (!match.hasMatch())
        return {};
    bool wide = false, high = false;
    const QSizeF paper(match.captured(1).toDouble(&wide), match.captured(2).toDouble(&high));
    if (!wide || !high || paper.isEmpty())
        return {};
    return QPageSize(paper,
                     match.captured(3) == QLatin1String("mm") ? QPageSize::Millimeter : QPageSize::Inch);
}

PrintOutcome PrintPage(const QPicture &picture, QSize size, PrintProgress *progress)
{
    const auto reached = [progress](PrintStep step) { return !progress || progress->reached(step); };
    if (!reached(PrintStep::Asking))
        return {PrintStatus::Cancelled, {}, {}};
    const PrintServiceState service = CheckPrintService();
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (service.problem == PrintServiceProblem::None && printerInfo.isNull())
        return failure(PrintProblemMessage(PrintServiceProblem::NoPrinter, {}));
    if (!PrintServiceTakesJobs(service.problem))
        return failure(PrintProblemMessage(service, printerInfo.printerName()));
    const QString settings = PrintSystemNames().settings;

    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Korvane Dediri Pro - Summary Page"));
    printer.setCopyCount(1);
    takePrinterDefaults(printer, printerInfo, service);
    if (printer.pageLayout().paintRectPixels(printer.resolution()).isEmpty())
        return failure(QStringLiteral("The printer \"%1\" reports no printable area on its paper, so the "
                                      "page cannot be printed whole. Check its paper size and margins in "
                                      "%2, then choose Print again.")
                           .arg(printerInfo.printerName(), settings));

    if (!reached(service.asksWhenPrinting ? PrintStep::StartingAskUser : PrintStep::Starting))
        return {PrintStatus::Cancelled, {}, {}};
    QPainter painter;
    if (!painter.begin(&printer)) {
        const PrintJobAnswer answer = PrintServiceAnswer(printer, true);
        if (answer.cancelled)
            return {PrintStatus::Cancelled, {}, {}};
        if (!answer.refusal.isEmpty())
            return failure(PrintRefusalMessage(printerInfo.printerName(), answer.refusal));
        return failure(QStringLiteral("The printer \"%1\" could not be opened. Check it in %2, then "
                                      "choose Print again.")
                           .arg(printerInfo.printerName(), settings));
    }
    if (!reached(PrintStep::Drawing)) {
        // Given up on while the printer took its time to start: the
        // document is taken back where the system can (Windows can; the
        // user was told it is not known whether the page prints).
        printer.abort();
        return {PrintStatus::Cancelled, {}, {}};
    }

    DrawPageFitted(painter, picture, size, printer.logicalDpiX());
    // Drawing is no wait, so nobody gives up on it.
    reached(PrintStep::HandingOver);
    const bool sent = painter.end() && printer.printerState() != QPrinter::Error;

    // The job reaches the print service when the painter ends; a refusal
    // there may only be visible in the service's answer.
    const PrintJobAnswer answer = PrintServiceAnswer(printer, !sent);
    if (answer.cancelled)
        return {PrintStatus::Cancelled, {}, {}};
    if (!answer.refusal.isEmpty() || !sent)
        return failure(PrintRefusalMessage(printerInfo.printerName(), answer.refusal));
    if (service.problem != PrintServiceProblem::None)
        return {PrintStatus::Waiting, QStringLiteral("Print"),
                PrintProblemMessage(service, printerInfo.printerName())};
    return {};
}
