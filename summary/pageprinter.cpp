#include "summary/pageprinter.h"

#include "summary/printproblem.h"
#include "summary/printrefusal.h"
#include "summary/printservice.h"

#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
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
    const QRect pageRect(QPoint(0, 0), size);
    QPicture picture;
    QPainter recorder(&picture);
    recorder.fillRect(pageRect, page.palette().brush(page.backgroundRole()));
    for (QObject *child : page.children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // A page that was never shown has all its controls hidden; what
        // counts is whether they would show with it.
        if (!control || control->isWindow() || !control->isVisibleTo(&page))
            continue;
        // Only the part inside the page: a control reaching past the edge
        // is cut there, as on the screen. Each render sets its own clip,
        // which replaces the one a replay starts with, so the cut has to be
        // made here rather than by the printer's painter.
        const QRect inside = control->geometry().intersected(pageRect);
        if (inside.isEmpty())
            continue;
        control->render(&recorder, inside.topLeft(), QRegion(inside.translated(-control->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    recorder.end();
    return picture;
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

PrintResult PrintPage(const QWidget &page, QSize size)
{
    const PrintServiceState service = CheckPrintService();
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (service.problem == PrintServiceProblem::None && printerInfo.isNull())
        return failure(PrintProblemMessage(PrintServiceProblem::NoPrinter, {}));
    if (service.problem != PrintServiceProblem::None)
        return failure(PrintProblemMessage(service, printerInfo.printerName()));
    const QString settings = PrintSystemNames().settings;

    const QPicture picture = recordPage(page, size);

    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Korvane Dediri Pro - Summary Page"));
    printer.setCopyCount(1);
    takePrinterDefaults(printer, printerInfo, service);
    if (printer.pageLayout().paintRectPixels(printer.resolution()).isEmpty())
        return failure(QStringLiteral("The printer \"%1\" reports no printable area on its paper, so the "
                                      "page cannot be printed whole. Check its paper size and margins in "
                                      "%2, then choose Print again.")
                           .arg(printerInfo.printerName(), settings));

    QPainter painter;
    if (!painter.begin(&printer))
        return failure(QStringLiteral("The printer \"%1\" could not be opened. Check it in %2, then "
                                      "choose Print again.")
                           .arg(printerInfo.printerName(), settings));

    // drawPicture already maps the picture's screen resolution onto the
    // printer's; what is left is fitting the whole page, in its own
    // proportions, into the printable area of the paper.
    const QRect printable = painter.viewport();
    const qreal toPrinter = qreal(printer.logicalDpiX()) / picture.logicalDpiX();
    const QSizeF pageOnPrinter = QSizeF(size) * toPrinter;
    const qreal scale =
        qMin(printable.width() / pageOnPrinter.width(), printable.height() / pageOnPrinter.height());
    painter.resetTransform();
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), pageOnPrinter));
    painter.drawPicture(0, 0, picture);
    const bool sent = painter.end() && printer.printerState() != QPrinter::Error;

    // The job reaches the print service when the painter ends; a refusal
    // there may only be visible in the service's answer.
    const QString refusal = PrintServiceRefusal(!sent);
    if (!refusal.isEmpty() || !sent)
        return failure(PrintRefusalMessage(printerInfo.printerName(), refusal));
    return {};
}
