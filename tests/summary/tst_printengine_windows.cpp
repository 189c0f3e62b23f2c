// Print on Windows when the spooler fails one of the calls that make a
// document (StartDoc, StartPage, EndPage, EndDoc), or does not answer at
// all, and on a print-to-file printer. Wine's spooler never refuses, always
// answers and asks for no file name, so the program's own import table
// sends these calls to stand-ins: that fail as Windows' would, with an
// error code, or wait, or name the file a print-to-file printer's Save As
// would have been given; everything else, Qt's print engine and Wine's
// printer driver included, is the real thing. Run inside
// tests/support/with-printer.sh.

#include "printjobs.h"
#include "uitest.h"
#include "unixtools.h"

#include "summary/form2.h"
#include "summary/printjob.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>
#include <winspool.h>

#include <cstring>

namespace {

// Points every slot of this program's import table that holds `name` from
// `dll` at `replacement`; returns what the first held, null when the
// program does not import it.
void *ReplaceImport(const char *dll, const char *name, void *replacement)
{
    auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    void *original = nullptr;
    for (auto *from = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         from->Name; ++from) {
        if (_stricmp(reinterpret_cast<const char *>(base + from->Name), dll) != 0)
            continue;
        const auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + from->OriginalFirstThunk);
        auto *entries = reinterpret_cast<IMAGE_THUNK_DATA *>(base + from->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++entries) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, PAGE_READWRITE, &protection);
            if (!original)
                original = reinterpret_cast<void *>(entries->u1.Function);
            entries->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, protection, &protection);
        }
    }
    return original;
}

// The error code the failing stand-in leaves.
DWORD failWith = ERROR_SUCCESS;

// As the spooler fails them: the job is gone, and the call says why.
int WINAPI FailingStartDoc(HDC, const DOCINFOW *)
{
    SetLastError(failWith);
    return SP_ERROR;
}
int WINAPI FailingStartPage(HDC)
{
    SetLastError(failWith);
    return SP_ERROR;
}
int WINAPI FailingEndPage(HDC dc)
{
    AbortDoc(dc);
    SetLastError(failWith);
    return SP_ERROR;
}
int WINAPI FailingEndDoc(HDC dc)
{
    AbortDoc(dc);
    SetLastError(failWith);
    return SP_ERROR;
}

// As a print-to-file printer's StartDoc does once its Save As has a name:
// the document goes to that file instead of the printer.
std::wstring fileChosen;
decltype(&StartDocW) realStartDoc = nullptr;
int WINAPI StartDocToFile(HDC dc, const DOCINFOW *document)
{
    DOCINFOW toFile = *document;
    toFile.lpszOutput = fileChosen.c_str();
    return realStartDoc(dc, &toFile);
}

// What a page says, read by eye (OCR) from a picture of it at 300 dpi.
QString pageWords(const QString &picture)
{
    const uitest::ToolRun read = uitest::RunTool(
        QStringLiteral("tesseract"), {picture, QStringLiteral("stdout"), QStringLiteral("-l"),
                                      QStringLiteral("eng"), QStringLiteral("--dpi"), QStringLiteral("300")});
    QString words = QString::fromUtf8(read.output);
    // Blanks, quotation marks and punctuation OCR reads its own way do not count.
    words.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.#]+")), QStringLiteral(" "));
    return words.simplified().toLower();
}

// A spooler that does not answer until the test lets it.
HANDLE spoolerAnswers = nullptr;
decltype(&OpenPrinterW) realOpenPrinter = nullptr;
BOOL WINAPI HangingOpenPrinter(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults)
{
    WaitForSingleObject(spoolerAnswers, INFINITE);
    return realOpenPrinter(name, printer, defaults);
}

QString systemWords(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString words = length ? QString::fromWCharArray(text).trimmed() : QString();
    if (text)
        LocalFree(text);
    return words;
}

} // namespace

class tst_PrintEngineWindows : public QObject
{
    Q_OBJECT

    static Form2 *summaryPage() { return uitest::ShowSummaryToPrint(); }

    static QStringList figures(Form2 *page)
    {
        QStringList shown;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            shown << page->figureBox(figure)->text();
        return shown;
    }

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void a_document_call_the_spooler_fails_is_a_message_with_its_reason_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<void *>("standIn");
        QTest::addColumn<quint32>("error");
        QTest::addColumn<bool>("message"); // false: ended quietly
        // clang-format off
        QTest::newRow("StartDoc, out of paper")          << QByteArray("StartDocW") << reinterpret_cast<void *>(&FailingStartDoc)  << quint32(ERROR_OUT_OF_PAPER) << true;
        QTest::newRow("StartDoc, the file not writable") << QByteArray("StartDocW") << reinterpret_cast<void *>(&FailingStartDoc)  << quint32(ERROR_ACCESS_DENIED) << true;
        QTest::newRow("StartDoc, the file name cancelled") << QByteArray("StartDocW") << reinterpret_cast<void *>(&FailingStartDoc) << quint32(ERROR_CANCELLED) << false;
        QTest::newRow("StartPage")                       << QByteArray("StartPage") << reinterpret_cast<void *>(&FailingStartPage) << quint32(ERROR_NOT_ENOUGH_MEMORY) << true;
        QTest::newRow("EndPage")                         << QByteArray("EndPage")   << reinterpret_cast<void *>(&FailingEndPage)   << quint32(ERROR_DISK_FULL) << true;
        QTest::newRow("EndDoc")                          << QByteArray("EndDoc")    << reinterpret_cast<void *>(&FailingEndDoc)    << quint32(ERROR_PRINT_CANCELLED) << true;
        // clang-format on
    }
    void a_document_call_the_spooler_fails_is_a_message_with_its_reason()
    {
        QFETCH(QByteArray, call);
        QFETCH(void *, standIn);
        QFETCH(quint32, error);
        QFETCH(bool, message);

        Form2 *page = summaryPage();
        QVERIFY(page);
        const QStringList before = figures(page);
        const QRect placed = page->geometry();

        const QStringList printedBefore = uitest::printedFiles();
        failWith = error;
        void *real = ReplaceImport("gdi32.dll", call.constData(), standIn);
        QVERIFY2(real, "the program does not import " + call + " from gdi32.dll");
        uitest::MessageBoxAnswerer answerer;
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        ReplaceImport("gdi32.dll", call.constData(), real);

        if (message) {
            const QString reason = systemWords(error);
            QVERIFY2(!reason.isEmpty(), "the system has no words for the error");
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen.front().title, QStringLiteral("Print"));
            const QString text = answerer.seen.front().text;
            QVERIFY2(text.startsWith(QStringLiteral("The printer \"%1\" refused the page: ")
                                         .arg(qEnvironmentVariable("KORVANE_TEST_PRINTER"))),
                     qPrintable(text));
            QVERIFY2(text.contains(reason.left(reason.size() - 1)), qPrintable(text + " lacks " + reason));
        } else {
            QCOMPARE(answerer.seen.size(), 0);
        }
        QCOMPARE(figures(page), before);
        QCOMPARE(page->geometry(), placed);
        QVERIFY(page->isVisible());
        QVERIFY(ui::loaded<Mainform>());
        // Wine hands a job it took to its print service at once.
        QTest::qWait(1000);
        QCOMPARE(uitest::printedFiles(), printedBefore);
    }

    void a_print_to_file_printer_writes_the_page_that_goes_on_paper()
    {
        Form2 *page = summaryPage();
        QVERIFY(page);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        const int printedBefore = int(uitest::printedFiles().size());
        uitest::MessageBoxAnswerer answerer;
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        const QString paper = uitest::waitForJob(printedBefore + 1);
        QVERIFY2(!paper.isEmpty(), "no page reached the printer");

        const QString file = dir.filePath(QStringLiteral("Summary Page.ps"));
        fileChosen = QDir::toNativeSeparators(file).toStdWString();
        realStartDoc = reinterpret_cast<decltype(&StartDocW)>(
            ReplaceImport("gdi32.dll", "StartDocW", reinterpret_cast<void *>(&StartDocToFile)));
        QVERIFY(realStartDoc);
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        ReplaceImport("gdi32.dll", "StartDocW", reinterpret_cast<void *>(realStartDoc));
        QCOMPARE(answerer.seen.size(), 0);
        // The file is written by the time Print is over.
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
        QCOMPARE(uitest::printedFiles().size(), printedBefore + 1);

        const QString paperPicture = dir.filePath(QStringLiteral("paper"));
        QVERIFY(uitest::RunTool(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), paper, paperPicture})
                    .ok);
        const QString filePicture = dir.filePath(QStringLiteral("file.png"));
        QVERIFY(uitest::RunTool(QStringLiteral("gs"),
                                {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                 QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pnggray"),
                                 QStringLiteral("-r300"), QStringLiteral("-o"), filePicture, file})
                    .ok);
        const QString onPaper = pageWords(paperPicture + QStringLiteral(".png"));
        QVERIFY2(onPaper.contains(QStringLiteral("summary page")), qPrintable(onPaper));
        QVERIFY2(onPaper.contains(QStringLiteral("typed")), qPrintable(onPaper));
        QCOMPARE(pageWords(filePicture), onPaper);

        // A file that cannot be written: Windows' reason, and nothing printed.
        fileChosen = QDir::toNativeSeparators(dir.filePath(QStringLiteral("no such folder/Summary Page.ps")))
                         .toStdWString();
        ReplaceImport("gdi32.dll", "StartDocW", reinterpret_cast<void *>(&StartDocToFile));
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        ReplaceImport("gdi32.dll", "StartDocW", reinterpret_cast<void *>(realStartDoc));
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(
            answerer.seen.front().text.startsWith(QStringLiteral("The printer \"%1\" refused the page: ")
                                                      .arg(qEnvironmentVariable("KORVANE_TEST_PRINTER"))),
            qPrintable(answerer.seen.front().text));
        QTest::qWait(1000);
        QCOMPARE(uitest::printedFiles().size(), printedBefore + 1);
    }

    void a_spooler_that_does_not_answer_is_a_message_within_seconds()
    {
        Form2 *page = summaryPage();
        QVERIFY(page);
        const QStringList printedBefore = uitest::printedFiles();
        spoolerAnswers = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        realOpenPrinter = reinterpret_cast<decltype(&OpenPrinterW)>(
            ReplaceImport("winspool.drv", "OpenPrinterW", reinterpret_cast<void *>(&HangingOpenPrinter)));
        QVERIFY(realOpenPrinter);

        QElapsedTimer sincePrint;
        QObject::connect(page->findChild<QMenu *>(QStringLiteral("Print")), &QMenu::aboutToHide, page,
                         [&] { sincePrint.start(); });
        uitest::MessageBoxAnswerer answerer([&] { return QString::number(sincePrint.elapsed()); });
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(
            answerer.seen.front().text,
            QStringLiteral("The print service is not answering, so the page was not printed. Make sure the "
                           "Print Spooler service (in Windows' Services) is running and the printer can be "
                           "reached, then choose Print again."));
        QVERIFY2(answerer.seen.front().noteWhileOpen.toLongLong() < 10000,
                 qPrintable(answerer.seen.front().noteWhileOpen + QStringLiteral(" ms")));

        // Until the spooler answers, Print says the same at once; then it
        // prints, once.
        uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.back().text, answerer.seen.front().text);
        SetEvent(spoolerAnswers);
        ReplaceImport("winspool.drv", "OpenPrinterW", reinterpret_cast<void *>(realOpenPrinter));
        QTest::qWait(1000);
        QCOMPARE(uitest::printedFiles(), printedBefore);
        // The given-up print's thread ends in its own time; until it has,
        // Print still says so.
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        for (qsizetype messages = answerer.seen.size();; messages = answerer.seen.size()) {
            uitest::ChooseMenuEntry(page, QStringLiteral("Print"), QStringLiteral("f"));
            if (answerer.seen.size() == messages)
                break;
            QCOMPARE(answerer.seen.back().text, answerer.seen.front().text);
            QVERIFY2(sinceAnswer.elapsed() < 60000, "Print still says the service is not answering");
            QTest::qWait(200);
        }
        QVERIFY(!uitest::waitForJob(int(printedBefore.size()) + 1).isEmpty());
        QCOMPARE(uitest::printedFiles().size(), printedBefore.size() + 1);
        CloseHandle(spoolerAnswers);
    }
};

QTEST_MAIN(tst_PrintEngineWindows)
#include "tst_printengine_windows.moc"
