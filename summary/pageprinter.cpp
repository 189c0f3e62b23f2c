#include "summary/pageprinter.h"

#include "summary/printrefusal.h"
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
//
// Each control is drawn on its own at its place, so a window that has been
// made smaller, or lies off the screen, still prints whole. No clip is set
// while recording: a recorded clip outlives the render that set it on replay
// and hides the next control. The page's edge is clipped on replay instead.
QPicture recordPage(const QWidget &page, QSize size)
{
    QPicture picture;
    QPainter recorder(&picture);
    recorder.fillRect(QRect(QPoint(0, 0), size), page.palette().brush(page.backgroundRole()));
    for (QObject *child : page.children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isHidden() || control->isWindow())
            continue;
        control->render(&recorder, control->pos(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    recorder.end();
    return picture;
}

} // namespace

PrintResult PrintPage(const QWidget &page, QSize size)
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

    const QPicture picture = recordPage(page, size);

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
    const qreal toPrinter = qreal(printer.logicalDpiX()) / picture.logicalDpiX();
    const QSizeF pageOnPrinter = QSizeF(size) * toPrinter;
    const qreal scale = printable.width() / pageOnPrinter.width();
    painter.resetTransform();
    painter.scale(scale, scale);
    // What reaches past the page's edge is cut off there, as on the screen.
    painter.setClipRect(QRectF(QPointF(0, 0), pageOnPrinter));
    painter.drawPicture(0, 0, picture);
    painter.end();

    // The job reaches the print service when the painter ends; a refusal
    // there is only visible in the service's answer.
    if (const QString refusal = LastPrintServiceRefusal(); !refusal.isEmpty())
        return failure(PrintRefusalMessage(printerInfo.printerName(), refusal));
    return {};
}
