// The printed summary page as a reader sees it: each job the private
// printer receives (run inside tests/support/with-printer.sh) is rasterized
// at 300 dpi and read back with OCR and by its pixels. Whatever is focused,
// selected or being typed on the screen, paper shows every box as an
// unfocused box holding its whole text; the whole page fits the queue's
// default paper, portrait or landscape; and paper is light under a dark
// colour scheme, while the screen keeps its scheme, focus and selection.
//
// KORVANE_EXPECT_DARK_SCREEN=1 says the desktop itself (a platform theme)
// is dark, which the test then checks before it relies on it.

#include "printjobs.h"
#include "uitest.h"
#include "unixtools.h"

#include "summary/form2.h"
#include "summary/pageprinter.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using uitest::printedFiles;
using uitest::printOut;
using uitest::waitForJob;

// The page as laid out, in pixels at 15 twips a pixel.
constexpr int kPageWidth = 444, kPageHeight = 404;
// Line1 runs down the page at x 200 from y 40 to the page's bottom edge.
constexpr qreal kLineCentreX = 200.5, kLineTop = 40;
// The left edge of the left column's boxes.
constexpr int kLeftEdge = 8;
constexpr int kDpi = 300;

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    const uitest::ToolRun tool = uitest::RunTool(program, arguments);
    if (!tool.ok)
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:" << tool.errors;
    if (output)
        *output = QString::fromUtf8(tool.output);
    return tool.ok;
}

QImage rasterize(const QString &pdf)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf, stem}))
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QString ocr(const QImage &image, int pageSegmentation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ocr.png"));
    image.save(file);
    QString text;
    run(QStringLiteral("tesseract"),
        {file, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("eng"), QStringLiteral("--psm"),
         QString::number(pageSegmentation), QStringLiteral("--dpi"), QString::number(kDpi)},
        &text);
    return text;
}

// Words only: OCR's reading of quotation marks and runs of blanks is not
// what this looks at.
QString words(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.#]+")), QStringLiteral(" "));
    return text.simplified().toLower();
}

// OCR's reading of a box: its whole text, or the start of a text too long
// for the box, cut at the box's edge through a glyph that OCR then reads as
// something else.
bool readsAs(const QString &seen, const QString &text)
{
    return seen == text
           || (seen.size() >= 5 && seen.size() < text.size() && text.startsWith(seen.chopped(1)));
}

int grey(const QImage &image, int x, int y)
{
    return image.constScanLine(y)[x];
}

// Where the page lies on the raster, found from what is drawn: Line1 (the
// longest dark run down the sheet) gives the vertical scale and the top,
// its distance from the left column's boxes the horizontal scale.
struct Placement {
    bool found = false;
    QString why;
    qreal x0 = 0, y0 = 0, scaleX = 0, scaleY = 0;
    int lineBottom = 0;

    QRectF pageRect() const { return {x0, y0, kPageWidth * scaleY, kPageHeight * scaleY}; }
    QRect map(QRect onPage) const
    {
        return QRectF(x0 + onPage.x() * scaleY, y0 + onPage.y() * scaleY, onPage.width() * scaleY,
                      onPage.height() * scaleY)
            .toAlignedRect();
    }
};

Placement locatePage(const QImage &image)
{
    Placement placement;
    int bestX = -1, bestTop = 0, bestLength = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = grey(image, x, y) < 128 ? run + 1 : 0;
            if (run > bestLength) {
                bestLength = run;
                bestX = x;
                bestTop = y - run + 1;
            }
        }
    }
    if (bestLength < image.height() / 4) {
        placement.why = QStringLiteral("no dividing line on the sheet (longest run %1)").arg(bestLength);
        return placement;
    }
    // The line is several raster pixels wide; take its middle.
    int lineLeft = bestX, lineRight = bestX;
    const int probeY = bestTop + bestLength / 2;
    while (lineLeft > 0 && grey(image, lineLeft - 1, probeY) < 128)
        --lineLeft;
    while (lineRight + 1 < image.width() && grey(image, lineRight + 1, probeY) < 128)
        ++lineRight;
    const qreal lineX = (lineLeft + lineRight + 1) / 2.0;
    placement.lineBottom = bestTop + bestLength;
    placement.scaleY = bestLength / (kPageHeight - kLineTop);
    placement.y0 = bestTop - kLineTop * placement.scaleY;
    int leftInk = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < leftInk; ++x)
            if (grey(image, x, y) < 200) {
                leftInk = x;
                break;
            }
    placement.scaleX = (lineX - leftInk) / (kLineCentreX - kLeftEdge);
    placement.x0 = lineX - kLineCentreX * placement.scaleY;
    placement.found = true;
    return placement;
}

// A box's inside, without its border.
QRect boxInside(const QLineEdit *box)
{
    return box->geometry().adjusted(2, 2, -2, -2);
}

// The crops of boxes, one under the other with white between, for OCR to
// read as lines.
QImage stackForOcr(const QImage &raster, const QList<QRect> &crops)
{
    const int gap = 40;
    int width = 0, height = gap;
    for (const QRect &crop : crops) {
        width = qMax(width, crop.width() + 2 * gap);
        height += crop.height() + gap;
    }
    QImage strip(width, height, QImage::Format_Grayscale8);
    strip.fill(255);
    QPainter painter(&strip);
    int y = gap;
    for (const QRect &crop : crops) {
        painter.drawImage(gap, y, raster.copy(crop));
        y += crop.height() + gap;
    }
    return strip;
}

// How much of a crop differs clearly from the best matching place in a
// larger crop around its twin: where a page lands on the raster is known
// to a few pixels only.
qreal differingShare(const QImage &crop, const QImage &around, int slack)
{
    qreal best = 1;
    for (int dy = 0; dy <= 2 * slack; ++dy)
        for (int dx = 0; dx <= 2 * slack; ++dx) {
            int differing = 0;
            for (int y = 0; y < crop.height(); ++y)
                for (int x = 0; x < crop.width(); ++x)
                    differing += qAbs(grey(crop, x, y) - grey(around, x + dx, y + dy)) > 96;
            best = qMin(best, qreal(differing) / (crop.width() * crop.height()));
        }
    return best;
}

qreal meanGrey(const QImage &image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += grey(image, x, y);
    return qreal(sum) / (qint64(image.width()) * image.height());
}

qreal darkShare(const QImage &image, QRect within)
{
    int dark = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            dark += grey(image, x, y) < 128;
    return qreal(dark) / (within.width() * within.height());
}

// Pixels that are not paper white to the right of the page and below it:
// what reaches past the page's edge (the headings' and the footer's
// backgrounds, the dividing line) is cut there, as on the screen.
int inkBeyondPage(const QImage &raster, const Placement &at)
{
    const QRectF page = at.pageRect();
    const QRect right = QRectF(page.right() + 3, page.top(), raster.width(), page.height())
                            .toAlignedRect()
                            .intersected(raster.rect());
    const QRect below = QRectF(0, page.bottom() + 3, raster.width(), raster.height())
                            .toAlignedRect()
                            .intersected(raster.rect());
    int ink = 0;
    for (const QRect &beyond : {right, below})
        for (int y = beyond.top(); y <= beyond.bottom(); ++y)
            for (int x = beyond.left(); x <= beyond.right(); ++x)
                ink += grey(raster, x, y) < 240;
    return ink;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::AlternateBase, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Highlight, QColor(0x1e, 0x5a, 0x9c));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

bool isDark(const QColor &colour)
{
    return qGray(colour.rgb()) < 100;
}

} // namespace

class tst_PrintedPage : public QObject
{
    Q_OBJECT

    Mainform *tally = nullptr;
    uitest::UnexpectedModalWatchdog *watchdog = nullptr;
    QPalette startPalette;
    bool darkDesktop = false;

    Form2 *viewSummary()
    {
        uitest::ChooseMenuEntry(tally, QStringLiteral("file"), QStringLiteral("sum1"));
        Form2 *page = ui::loaded<Form2>();
        return page && QTest::qWaitForWindowExposed(page) ? page : nullptr;
    }
    // Print, Print with the mouse; the raster of the job it sent.
    QImage print(Form2 *page)
    {
        const int before = int(printedFiles().size());
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        const QString pdf = waitForJob(before + 1);
        lastPdf = pdf;
        return pdf.isEmpty() ? QImage() : rasterize(pdf);
    }
    QString lastPdf;

    void setQueueDefaults(const QString &media, bool landscape)
    {
        QVERIFY(uitest::SetDefaultPaper(media, landscape));
    }

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        QVERIFY2(!printOut().isEmpty(), "run me inside tests/support/with-printer.sh");
        startPalette = QApplication::palette();
        darkDesktop = qEnvironmentVariableIntValue("KORVANE_EXPECT_DARK_SCREEN") == 1;
        if (darkDesktop)
            QVERIFY2(isDark(startPalette.color(QPalette::Base))
                         && !isDark(startPalette.color(QPalette::Text)),
                     "the desktop's colour scheme did not come through as dark");
    }
    void init()
    {
        setQueueDefaults(QStringLiteral("iso_a4_210x297mm"), false);
        watchdog = new uitest::UnexpectedModalWatchdog;
        tally = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(tally));
        const QList<std::pair<const char *, const char *>> counts = {
            {"t1", "1"}, {"t2", "1"}, {"t3", "1"}, {"TG1", "4"}};
        for (const auto &[name, count] : counts) {
            QLineEdit *box = tally->findChild<QLineEdit *>(QLatin1String(name));
            box->selectAll();
            QTest::keyClicks(box, QLatin1String(count));
        }
    }
    void cleanup()
    {
        QApplication::setPalette(startPalette);
        QVERIFY2(watchdog->seen.isEmpty(), qPrintable(watchdog->seen.join(QLatin1Char('\n'))));
        delete watchdog;
        QVERIFY(uitest::UnloadEverything());
    }
    void cleanupTestCase() { setQueueDefaults(QStringLiteral("iso_a4_210x297mm"), false); }

    // The queue names its default paper by a media name that ends in the
    // paper's size; anything else leaves the printer's own default.
    void a_media_name_gives_its_paper_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<int>("paper");
        QTest::newRow("A4") << "iso_a4_210x297mm" << int(QPageSize::A4);
        QTest::newRow("A5") << "iso_a5_148x210mm" << int(QPageSize::A5);
        QTest::newRow("Letter") << "na_letter_8.5x11in" << int(QPageSize::Letter);
        QTest::newRow("Legal") << "na_legal_8.5x14in" << int(QPageSize::Legal);
        QTest::newRow("a size of its own") << "custom_card_100x150mm" << int(QPageSize::Custom);
        QTest::newRow("no size in the name") << "photo" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("a size of nothing") << "custom_0x0mm" << -1;
        QTest::newRow("an unknown unit") << "custom_10x20cm" << -1;
    }
    void a_media_name_gives_its_paper()
    {
        QFETCH(QString, media);
        QFETCH(int, paper);
        const QPageSize size = MediaPageSize(media);
        QCOMPARE(size.isValid(), paper >= 0);
        if (paper >= 0)
            QCOMPARE(int(size.id()), paper);
        if (paper == int(QPageSize::Custom))
            QCOMPARE(size.size(QPageSize::Millimeter).toSize(), QSize(100, 150));
    }

    void every_caption_and_figure_reads_back_from_the_paper()
    {
        Form2 *page = viewSummary();
        QVERIFY(page);
        const QImage raster = print(page);
        QVERIFY2(!raster.isNull(), "no job reached the printer");
        const Placement at = locatePage(raster);
        QVERIFY2(at.found, qPrintable(at.why));

        const QString read = words(ocr(raster, 3));
        for (QLabel *label : page->findChildren<QLabel *>())
            for (const QString &line : label->text().split(QLatin1Char('\n')))
                QVERIFY2(read.contains(words(line)),
                         qPrintable(words(line) + QStringLiteral(" not read in: ") + read));

        QList<QRect> crops;
        QStringList expected;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure) {
            crops.append(at.map(boxInside(page->figureBox(figure))));
            // A box shows what fits of its text from the start, on paper as
            // on the screen: the long percentages are cut.
            expected.append(page->figureBox(figure)->text());
        }
        const QStringList lines =
            ocr(stackForOcr(raster, crops), 6).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), Form2::kFigureCount);
        for (int i = 0; i < lines.size(); ++i) {
            const QString seen = lines[i].trimmed();
            QVERIFY2(
                readsAs(seen, expected[i]),
                qPrintable(
                    QStringLiteral("Text%1 holds %2, paper shows %3").arg(i + 1).arg(expected[i], seen)));
        }
    }

    // The state the screen is left in for each row; the box that is being
    // edited, and a box with the same text and nothing going on, on paper
    // must look the same.
    void paper_shows_boxes_without_editing_marks_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("preedit");
        // clang-format off
        QTest::newRow("focus and caret in Text1 after View Summary") << 1 << "7" << -1 << 0 << 1 << "";
        QTest::newRow("the end of a text selected") << 2 << "abcdef" << 3 << 3 << 6 << "";
        QTest::newRow("the start of a text selected") << 4 << "typed text here" << 0 << 5 << 5 << "";
        QTest::newRow("the whole text selected") << 3 << "whole" << 0 << 5 << 5 << "";
        QTest::newRow("caret in the middle of the text") << 5 << "1234" << -1 << 0 << 2 << "";
        QTest::newRow("an input method's text not yet committed") << 5 << "abcd" << -1 << 0 << 2 << "xy";
        // clang-format on
    }
    void paper_shows_boxes_without_editing_marks()
    {
        QFETCH(int, figure);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, caret);
        QFETCH(QString, preedit);

        Form2 *page = viewSummary();
        QVERIFY(page);
        QLineEdit *edited = page->figureBox(figure);
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
        // Typed as a user types, into the box with the focus.
        QTest::mouseClick(edited, Qt::LeftButton, {}, QPoint(4, edited->height() / 2));
        QTRY_COMPARE(QApplication::focusWidget(), edited);
        edited->selectAll();
        QTest::keyClicks(edited, text);
        edited->setCursorPosition(caret);
        if (selectionStart >= 0)
            edited->setSelection(selectionStart, selectionLength);
        if (!preedit.isEmpty()) {
            QInputMethodEvent composing(preedit, {});
            QApplication::sendEvent(edited, &composing);
        }
        const int cursorBefore = edited->cursorPosition();
        const QString selectedBefore = edited->selectedText();

        const QImage raster = print(page);
        QVERIFY2(!raster.isNull(), "no job reached the printer");

        // The screen is as it was: text, focus, caret, selection; and a
        // composition still going on goes on.
        QCOMPARE(edited->text(), text);
        // The window's focus: the menu's popup may leave the window
        // inactive on a platform without a window manager.
        QCOMPARE(page->focusWidget(), edited);
        QCOMPARE(edited->cursorPosition(), cursorBefore);
        QCOMPARE(edited->selectedText(), selectedBefore);
        if (!preedit.isEmpty()) {
            QInputMethodEvent commit;
            commit.setCommitString(preedit);
            QApplication::sendEvent(edited, &commit);
            QCOMPARE(edited->text(), text.left(caret) + preedit + text.mid(caret));
        }

        // The same box in the same place, untouched: the text typed in full,
        // nothing selected, no caret, no focus. Printed again, it is what the
        // paper must have shown. (Another box would do on Linux; a Windows
        // printer driver places glyphs a device pixel apart from row to row.)
        edited->setText(text);
        edited->setCursorPosition(0);
        edited->deselect();
        edited->clearFocus();
        const QImage untouched = print(page);
        QVERIFY2(!untouched.isNull(), "no job reached the printer");

        const Placement at = locatePage(raster);
        QVERIFY2(at.found, qPrintable(at.why));
        const Placement untouchedAt = locatePage(untouched);
        QVERIFY2(untouchedAt.found, qPrintable(untouchedAt.why));
        // Border included: a focus frame would show there.
        const QRect editedOnPaper = at.map(edited->geometry());
        const QRect untouchedOnPaper = untouchedAt.map(edited->geometry());
        const QImage editedCrop = raster.copy(editedOnPaper);
        const int slack = 20;
        const QImage untouchedCrop =
            untouched.copy(untouchedOnPaper.x() - slack, untouchedOnPaper.y() - slack,
                           editedOnPaper.width() + 2 * slack, editedOnPaper.height() + 2 * slack);
        const qreal differing = differingShare(editedCrop, untouchedCrop, slack);
        if (differing > 0.004) {
            editedCrop.save(QDir::temp().filePath(QStringLiteral("korvane-edited-box.png")));
            untouchedCrop.save(QDir::temp().filePath(QStringLiteral("korvane-untouched-box.png")));
        }
        QVERIFY2(differing <= 0.004,
                 qPrintable(QStringLiteral("the edited box differs from the same box untouched in %1% of its "
                                           "pixels (crops in %2)")
                                .arg(differing * 100)
                                .arg(QDir::tempPath())));
        // And it reads as the whole text.
        const QString seen = ocr(stackForOcr(raster, {at.map(boxInside(edited))}), 7).trimmed();
        QVERIFY2(readsAs(seen, text), qPrintable(seen));
    }

    void a_box_of_a_hundred_thousand_characters_prints_its_start()
    {
        Form2 *page = viewSummary();
        QVERIFY(page);
        QString huge;
        while (huge.size() < 100000)
            huge += QStringLiteral("1234567890");
        QLineEdit *box = page->figureBox(1);
        box->setFocus();
        box->setText(huge);
        box->setSelection(0, int(huge.size()));
        const QImage raster = print(page);
        QVERIFY2(!raster.isNull(), "no job reached the printer");
        QCOMPARE(box->text(), huge);
        QCOMPARE(box->selectedText().size(), huge.size());
        const Placement at = locatePage(raster);
        QVERIFY2(at.found, qPrintable(at.why));
        const QString seen = ocr(stackForOcr(raster, {at.map(boxInside(box))}), 7).trimmed();
        QVERIFY2(readsAs(seen, huge), qPrintable(seen));
    }

    // Paper sizes in PostScript points; the page fills the paper's width in
    // portrait and its height across.
    void the_whole_page_fits_the_queues_default_paper_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<bool>("fillsWidth");
        QTest::newRow("A4") << "iso_a4_210x297mm" << false << QSizeF(595.3, 841.9) << true;
        QTest::newRow("Letter") << "na_letter_8.5x11in" << false << QSizeF(612, 792) << true;
        QTest::newRow("A5") << "iso_a5_148x210mm" << false << QSizeF(419.5, 595.3) << true;
        QTest::newRow("A4 landscape") << "iso_a4_210x297mm" << true << QSizeF(841.9, 595.3) << false;
        QTest::newRow("Letter landscape") << "na_letter_8.5x11in" << true << QSizeF(792, 612) << false;
    }
    void the_whole_page_fits_the_queues_default_paper()
    {
        QFETCH(QString, media);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, paper);
        QFETCH(bool, fillsWidth);
        setQueueDefaults(media, landscape);

        Form2 *page = viewSummary();
        QVERIFY(page);
        QImage raster = print(page);
        QVERIFY2(!raster.isNull(), "no job reached the printer");
        // A landscape page reaches the printer as its sheet goes through it,
        // upright, with the page turned a quarter on it: clockwise through
        // CUPS, anticlockwise through Windows' PostScript drivers. Turned
        // back whichever way gives the page its own proportions.
        if (landscape && raster.height() > raster.width()) {
            const QImage turned = raster.transformed(QTransform().rotate(-90));
            const Placement at = locatePage(turned);
            raster = at.found && qAbs(at.scaleX / at.scaleY - 1) < 0.02
                         ? turned
                         : raster.transformed(QTransform().rotate(90));
        }
        const QSize sheet = (paper * kDpi / 72).toSize();
        QVERIFY2(qAbs(raster.width() - sheet.width()) <= 3 && qAbs(raster.height() - sheet.height()) <= 3,
                 qPrintable(QStringLiteral("printed on %1 x %2 pixels, not on %3 x %4")
                                .arg(raster.width())
                                .arg(raster.height())
                                .arg(sheet.width())
                                .arg(sheet.height())));

        const Placement at = locatePage(raster);
        QVERIFY2(at.found, qPrintable(at.why));
        // Its own proportions.
        QVERIFY2(qAbs(at.scaleX / at.scaleY - 1) < 0.02,
                 qPrintable(QStringLiteral("across %1, down %2").arg(at.scaleX).arg(at.scaleY)));
        // Whole, on the sheet: the dividing line reaches the page's bottom
        // edge, and the page lies inside the paper.
        const QRectF onPaper = at.pageRect();
        QVERIFY2(QRectF(-2, -2, raster.width() + 4, raster.height() + 4).contains(onPaper),
                 qPrintable(QStringLiteral("page at %1,%2 %3 x %4 on %5 x %6")
                                .arg(onPaper.x())
                                .arg(onPaper.y())
                                .arg(onPaper.width())
                                .arg(onPaper.height())
                                .arg(raster.width())
                                .arg(raster.height())));
        QVERIFY(at.lineBottom < raster.height() - 5);
        // As large as the printable area allows: printers keep margins of a
        // few per cent.
        const qreal filled =
            fillsWidth ? onPaper.width() / raster.width() : onPaper.height() / raster.height();
        QVERIFY2(filled > 0.9,
                 qPrintable(QStringLiteral("the page fills %1% of the paper").arg(filled * 100)));
        // Nothing past the page's right and bottom edges (footer and
        // heading backgrounds, the line): white beyond it.
        QVERIFY2(inkBeyondPage(raster, at) == 0, "ink beyond the page's edge");

        // The bottom rows and the footer are on the paper and can be read.
        const QString read = words(ocr(raster, 3));
        for (const char *caption :
             {"Percentage of Faults", "Percentage of Winners", "Korvane Dediri Pro", "Summary Page"})
            QVERIFY2(read.contains(words(QLatin1String(caption))),
                     qPrintable(QLatin1String(caption) + QStringLiteral(" not read in: ") + read));
    }

    // Dark on the screen, light on paper: set by the desktop's scheme before
    // the window opens, or changed while it is shown.
    void paper_is_light_under_a_dark_scheme_data()
    {
        QTest::addColumn<bool>("darkBeforeOpening");
        QTest::addColumn<bool>("darkWhileShown");
        if (darkDesktop)
            QTest::newRow("the desktop's dark scheme") << false << false;
        QTest::newRow("dark scheme before the page opens") << true << false;
        QTest::newRow("dark scheme set while the page is shown") << false << true;
    }
    void paper_is_light_under_a_dark_scheme()
    {
        QFETCH(bool, darkBeforeOpening);
        QFETCH(bool, darkWhileShown);
        if (darkBeforeOpening)
            QApplication::setPalette(darkPalette());
        Form2 *page = viewSummary();
        QVERIFY(page);
        if (darkWhileShown)
            QApplication::setPalette(darkPalette());
        // A scheme change reaches the windows through the event loop.
        QTRY_VERIFY(isDark(page->page()->palette().color(QPalette::Base)));
        page->figureBox(7)->setText(QStringLiteral("42"));

        // The screen follows the scheme: page and label backgrounds dark,
        // their text light.
        const QImage screen = page->page()->grab().toImage();
        QVERIFY(isDark(screen.pixelColor(2, 390)));
        auto *heading = page->findChild<QLabel *>(QStringLiteral("Label2"));
        QVERIFY(isDark(screen.pixelColor(heading->geometry().bottomRight() - QPoint(2, 2))));
        QVERIFY(!isDark(heading->palette().color(heading->foregroundRole())));

        const QImage raster = print(page);
        QVERIFY2(!raster.isNull(), "no job reached the printer");
        const Placement at = locatePage(raster);
        QVERIFY2(at.found, qPrintable(at.why));
        // Light paper with dark text: the page is mostly white, and the
        // figures and captions read as on a light page.
        QCOMPARE(inkBeyondPage(raster, at), 0);
        const QImage onPaper = raster.copy(at.pageRect().toAlignedRect());
        QVERIFY2(meanGrey(onPaper) > 220, qPrintable(QString::number(meanGrey(onPaper))));
        for (const char *label : {"Label2", "Label3", "Label21", "Label18", "Label1"}) {
            const QRect background = at.map(page->findChild<QLabel *>(QLatin1String(label))->geometry())
                                         .intersected(at.pageRect().toAlignedRect());
            QVERIFY2(darkShare(raster, background) < 0.3, label);
        }
        const QString read = words(ocr(raster, 3));
        for (const char *caption : {"Service Game", "Ground Strokes", "Total Aces", "Korvane Dediri Pro"})
            QVERIFY2(read.contains(words(QLatin1String(caption))),
                     qPrintable(QLatin1String(caption) + QStringLiteral(" not read in: ") + read));
        const QString figure = ocr(stackForOcr(raster, {at.map(boxInside(page->figureBox(7)))}), 7).trimmed();
        QCOMPARE(figure, QStringLiteral("42"));

        // The screen keeps its scheme.
        QVERIFY(isDark(page->page()->grab().toImage().pixelColor(2, 390)));
    }
};

QTEST_MAIN(tst_PrintedPage)
#include "tst_printedpage.moc"
