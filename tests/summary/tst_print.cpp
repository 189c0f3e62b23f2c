// Print, Print on the summary page, through a real print service and a real
// IPP printer (run inside tests/support/with-printer.sh): the page arrives
// as a PDF with every caption and figure as text, typed text included, one
// page per Print, whole even when the window is covered or shrunken, and
// still after the tally sheet is closed.
//
// On Windows the text reaches the paper as the printer's driver draws it;
// Wine's draws letters as shapes. There the page is read as a reader reads
// it, from its raster (tst_printedpage does that for every caption and
// figure), and only what the page says in words is compared.

#include "printjobs.h"
#include "uitest.h"
#include "unixtools.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using uitest::printedFiles;
using uitest::printOut;
using uitest::waitForJob;

QString run(const QString &program, const QStringList &arguments)
{
    const uitest::ToolRun tool = uitest::RunTool(program, arguments);
    if (!tool.ok)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromLocal8Bit(tool.errors));
    return QString::fromUtf8(tool.output);
}

// What the page says, in words: runs of blanks, and on Windows also the
// quotation marks and punctuation OCR reads its own way, do not count.
QString comparable(QString text)
{
#ifdef Q_OS_WIN
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.#]+")), QStringLiteral(" "));
    return text.simplified().toLower();
#else
    return text.simplified();
#endif
}

QString pdfText(const QString &pdf)
{
#ifdef Q_OS_WIN
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return comparable(run(QStringLiteral("tesseract"),
                          {stem + QStringLiteral(".png"), QStringLiteral("stdout"), QStringLiteral("-l"),
                           QStringLiteral("eng"), QStringLiteral("--dpi"), QStringLiteral("300")}));
#else
    // One space for any run of blanks: the captions' own runs of spaces are
    // not kept by text extraction.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).simplified();
#endif
}

int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

class tst_Print : public QObject
{
    Q_OBJECT

    Mainform *tally = nullptr;
    uitest::UnexpectedModalWatchdog *watchdog = nullptr;

    void type(const QString &box, const QString &text)
    {
        QLineEdit *edit = tally->findChild<QLineEdit *>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    Form2 *viewSummary()
    {
        uitest::ChooseMenuEntry(tally, QStringLiteral("file"), QStringLiteral("sum1"));
        return ui::loaded<Form2>();
    }
    void print(Form2 *page) { uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f")); }

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        QVERIFY2(!printOut().isEmpty(), "run me inside tests/support/with-printer.sh");
    }
    void init()
    {
        watchdog = new uitest::UnexpectedModalWatchdog;
        tally = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(tally));
        type(QStringLiteral("t1"), QStringLiteral("1"));
        type(QStringLiteral("t2"), QStringLiteral("1"));
        type(QStringLiteral("t3"), QStringLiteral("1"));
        type(QStringLiteral("TG1"), QStringLiteral("4"));
    }
    void cleanup()
    {
        QVERIFY2(watchdog->seen.isEmpty(), qPrintable(watchdog->seen.join(QLatin1Char('\n'))));
        delete watchdog;
        QVERIFY(uitest::UnloadEverything());
    }

    void the_page_carries_every_caption_and_figure_as_text()
    {
#ifdef Q_OS_WIN
        QSKIP("the text layer is the printer driver's on Windows; tst_printedpage reads the page by eye");
#endif
        Form2 *page = viewSummary();
        page->figureBox(7)->setText(QStringLiteral("typed 7"));
        const int before = int(printedFiles().size());
        print(page);
        const QString pdf = waitForJob(before + 1);
        QVERIFY2(!pdf.isEmpty(), "no job reached the printer");
        QCOMPARE(pdfPages(pdf), 1);

        const QString text = pdfText(pdf);
        for (QLabel *label : page->findChildren<QLabel *>())
            for (const QString &line : label->text().split(QLatin1Char('\n')))
                QVERIFY2(text.contains(line.simplified()),
                         qPrintable(line + QStringLiteral(" missing from: ") + text));
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure) {
            const QString shown = page->figureBox(figure)->text();
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing from: ") + text));
        }
        for (const char *figure : {"33.3333333333333", "66.6666666666667", "typed 7", "133.333333333333"})
            QVERIFY2(text.contains(QLatin1String(figure)), figure);
        // The page is as it was.
        QCOMPARE(page->figureBox(7)->text(), QStringLiteral("typed 7"));
        QVERIFY(page->isVisible());
    }

    void the_page_is_drawn_to_the_printable_width()
    {
        Form2 *page = viewSummary();
        const int before = int(printedFiles().size());
        print(page);
        const QString pdf = waitForJob(before + 1);
        QVERIFY(!pdf.isEmpty());
        QTemporaryDir dir;
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
        const QImage image(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!image.isNull());
        // Line1 runs down between the columns, 200 of the page's 444 pixels
        // from its left edge; find the longest dark column.
        int lineX = -1, longest = 0, leftmostInk = image.width(), rightmostInk = -1;
        for (int x = 0; x < image.width(); ++x) {
            int run = 0, best = 0;
            for (int y = 0; y < image.height(); ++y) {
                const bool dark = qGray(image.pixel(x, y)) < 128;
                run = dark ? run + 1 : 0;
                best = qMax(best, run);
                if (dark) {
                    leftmostInk = qMin(leftmostInk, x);
                    rightmostInk = qMax(rightmostInk, x);
                }
            }
            if (best > longest) {
                longest = best;
                lineX = x;
            }
        }
        QVERIFY2(longest > image.height() / 3, qPrintable(QString::number(longest)));
        // Scaled to the printable width: the page's 444 pixels span most of
        // the paper, starting near its left margin.
        const qreal pageWidth = (lineX - leftmostInk) * 444.0 / (200 - 8);
        QVERIFY2(pageWidth > image.width() * 0.8 && pageWidth <= image.width(),
                 qPrintable(QStringLiteral("page %1 of paper %2").arg(pageWidth).arg(image.width())));
        QVERIFY(leftmostInk < image.width() / 8);
    }

    void each_print_is_one_more_page()
    {
        Form2 *page = viewSummary();
        const int before = int(printedFiles().size());
        print(page);
        print(page);
        QVERIFY(!waitForJob(before + 2).isEmpty());
        QCOMPARE(printedFiles().size(), before + 2);
    }

    void a_covered_or_shrunken_window_prints_whole()
    {
        Form2 *page = viewSummary();
        page->figureBox(10)->setText(QStringLiteral("bottom")); // short enough to show whole in the box
        page->resize(120, 90);
        page->move(-2000, -2000);
        const int before = int(printedFiles().size());
        page->f_Click(); // the menu is off the screen with the window
        const QString text = pdfText(waitForJob(before + 1));
        for (const char *words : {"bottom", "Percentage of Winners", "Korvane Dediri Pro"})
            QVERIFY2(text.contains(comparable(QLatin1String(words))), qPrintable(words + (": " + text)));
    }

    void printing_goes_on_after_the_tally_sheet_is_closed()
    {
        Form2 *page = viewSummary();
        QVERIFY(tally->close());
        QTest::qWait(50);
        QCOMPARE(ui::loaded<Form2>(), page);
        const int before = int(printedFiles().size());
        print(page);
        QVERIFY(pdfText(waitForJob(before + 1)).contains(comparable(QStringLiteral("Total # of Serves"))));
    }
};

QTEST_MAIN(tst_Print)
#include "tst_print.moc"
