// About, Exit, and every way the program can end: File, Exit; the tally
// sheet's close box.

#include "uitest.h"

#include "app/aboutbox.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The About text, letter by letter: one line, the two spaces after "Pro-"
// and after "free.", "sharware" so written, the address after "web ".
const QString kAboutText = QStringLiteral(
    " Korvane Dediri Pro-  the courtside tally for a tennis player's serves and points. This program is "
    "free.  "
    "More freeware and sharware programs by the same author are on the web https://korvane.example/programs");

} // namespace

class tst_ProgramEnd : public QObject
{
    Q_OBJECT

    Mainform *window = nullptr;
    uitest::UnexpectedModalWatchdog *watchdog = nullptr;

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void init()
    {
        watchdog = new uitest::UnexpectedModalWatchdog;
        window = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup()
    {
        QVERIFY2(watchdog->seen.isEmpty(), qPrintable(watchdog->seen.join(QLatin1Char('\n'))));
        delete watchdog;
        QVERIFY(uitest::UnloadEverything());
    }

    void about_shows_the_message_and_changes_nothing()
    {
        uitest::ClickArrow(window->findChild<QScrollBar *>(QStringLiteral("S2")), uitest::Arrow::Lower, 2);
        const QStringList before = window->counterTexts();
        uitest::MessageBoxAnswerer answerer;
        for (int time = 0; time < 2; ++time)
            uitest::ChooseMenuEntry(window, QStringLiteral("ab"), QStringLiteral("abst"));
        QCOMPARE(answerer.seen.size(), 2);
        for (const uitest::SeenMessage &message : answerer.seen) {
            QCOMPARE(message.title, QStringLiteral("About Korvane"));
            QCOMPARE(message.text, kAboutText);
            QCOMPARE(message.buttons, QStringList{QStringLiteral("OK")});
            QCOMPARE(message.defaultButton, QStringLiteral("OK"));
            QVERIFY(!message.hasIcon);
            QVERIFY(message.applicationModal);
        }
        QCOMPARE(window->counterTexts(), before);
        QCOMPARE(ui::loaded<Mainform>(), window);
    }

    void the_about_text_is_one_line_to_the_letter() { QCOMPARE(AboutText(), kAboutText); }

    void exit_ends_at_once_without_asking()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        QPointer<Mainform> alive(window);
        uitest::ChooseMenuEntry(window, QStringLiteral("file"), QStringLiteral("Exit"));
        QCOMPARE(ended.count(), 1);
        QVERIFY(ui::WindowLifetime::instance().loadedWindows().isEmpty());
        QTRY_VERIFY(alive.isNull());
        QTest::qWait(20);
        QCOMPARE(ended.count(), 1);
    }

    void the_close_box_of_the_tally_sheet_alone_ends_the_program()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        QVERIFY(window->close());
        QVERIFY(!ui::loaded<Mainform>());
        QTRY_COMPARE(ended.count(), 1);
    }

    void a_new_tally_sheet_starts_from_zero()
    {
        uitest::ClickArrow(window->findChild<QScrollBar *>(QStringLiteral("S1")), uitest::Arrow::Lower, 4);
        window->close();
        Mainform &fresh = ui::show<Mainform>();
        QCOMPARE(fresh.findChild<QLineEdit *>(QStringLiteral("t1"))->text(), QStringLiteral("0"));
        QCOMPARE(fresh.findChild<QScrollBar *>(QStringLiteral("S1"))->value(), 0);
    }
};

QTEST_MAIN(tst_ProgramEnd)
#include "tst_programend.moc"
