#include "summary/pageprinter.h"

#include "summary/printservice.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

PrintResult failure(const QString &message)
{
    return {false, QStringLiteral("Print"), message};
}

// Rendering a widget straight onto a printer turns it into one bitmap at the
// printer's resolution: slow, and without any text in the document. Recorded
// into a picture and replayed, it stays vector graphics and text.
QPicture recordPage(QWidget &page)
{
    QPicture picture;
    QPainter recorder(&picture);
    page.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    recorder.end();
    return picture;
}

} // namespace

PrintResult PrintPage(QWidget &page)
{
    const PrintServiceState service = CheckPrintService();
    if (service.problem == PrintServiceProblem::Unreachable)
        return failure(QStringLiteral("The print service is not running, so nothing can be printed. "
                                      "Start the system's print service (CUPS), then choose Print again."));

    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull() || service.problem == PrintServiceProblem::NoDefaultPrinter)
        return failure(QStringLiteral("No printer is set up. Add a printer in the system's printer "
                                      "settings, then choose Print again."));
    if (service.problem == PrintServiceProblem::NotAcceptingJobs)
        return failure(QStringLiteral("The printer \"%1\" is not accepting print jobs. Let it accept "
                                      "jobs again in the system's printer settings, then choose "
                                      "Print again.")
                           .arg(printerInfo.printerName()));

    const QPicture picture = recordPage(page);

    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Korvane Dediri Pro - Summary Page"));
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        return failure(QStringLiteral("The printer \"%1\" could not be opened. Check it in the "
                                      "system's printer settings, then choose Print again.")
                           .arg(printerInfo.printerName()));

    // drawPicture already maps the picture's screen resolution onto the
    // printer's; what is left is fitting the page to the printable width.
    const QRect printable = painter.viewport();
    const qreal pictureWidth = picture.boundingRect().isEmpty()
                                 ? page.width()
                                 : qreal(page.width()) * printer.logicalDpiX() / picture.logicalDpiX();
    const qreal scale = printable.width() / pictureWidth;
    painter.resetTransform();
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    painter.end();

    // The job reaches the print service when the painter ends; a refusal
    // there is only visible in the service's answer.
    if (const QString refusal = LastPrintServiceRefusal(); !refusal.isEmpty())
        return failure(QStringLiteral("The printer \"%1\" refused the page: %2. Check the printer "
                                      "in the system's printer settings, then choose Print again.")
                           .arg(printerInfo.printerName(), refusal));
    return {};
}
