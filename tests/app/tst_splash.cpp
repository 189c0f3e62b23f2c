// Start-up: the splash alone for 2.5 s, then the tally sheet, once; nothing
// the user does to the splash runs any code; a close request before the tick
// ends the program without a tally sheet.

#include "uitest.h"

#include "app/frmsplash.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// How a control is held in place: a fixed box, or an auto-size label that
// takes its text's size and keeps its left or its right edge and its top.
enum class Anchor { Box, LeftTop, RightTop };

// Where each control of the splash stands, in pixels inside Frame1 (15
// twips a pixel, as drawn). For an auto-size label only the anchored edges
// count: `at` gives its left (or right) edge and its top.
struct SplashPlace {
    const char *name;
    Anchor anchor;
    QRect at;
};
// clang-format off
const SplashPlace kSplashPlaces[] = {
    {"imgLogo",           Anchor::Box,      {208, 136, 89, 79}},
    {"lblCopyright",      Anchor::Box,      {104, 72, 321, 33}},
    {"lblVersion",        Anchor::RightTop, {465, 244, 0, 0}},
    {"lblPlatform",       Anchor::RightTop, {465, 220, 0, 0}},
    {"lblCompanyProduct", Anchor::LeftTop,  {56, 16, 0, 0}},
};
// clang-format on

} // namespace

class tst_Splash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void gives_way_to_the_tally_sheet_once_after_two_and_a_half_seconds()
    {
        // The moments are taken as they happen: a busy machine can make the
        // hand-over late, never early.
        QElapsedTimer clock;
        clock.start();
        // A 2.5 s timer started just before the splash's own: however late a
        // busy machine makes both, the splash's tick comes close after it.
        qint64 referenceTicked = -1;
        QTimer reference;
        reference.setSingleShot(true);
        reference.setTimerType(Qt::PreciseTimer);
        connect(&reference, &QTimer::timeout, this, [&] { referenceTicked = clock.elapsed(); });
        reference.start(2500);

        // Watching from before the splash exists: a busy machine can spend
        // the whole 2.5 s in showing it.
        qint64 handedOver = -1;
        int mainformsShown = 0;
        uitest::EventWatcher watcher([&](QObject *object, QEvent *event) {
            if (event->type() == QEvent::Hide && qobject_cast<frmSplash *>(object) && handedOver < 0)
                handedOver = clock.elapsed();
            if (event->type() == QEvent::Show && qobject_cast<Mainform *>(object))
                ++mainformsShown;
        });
        frmSplash &splash = ui::show<frmSplash>();
        QPointer<frmSplash> splashAlive(&splash);

        QTRY_VERIFY_WITH_TIMEOUT(ui::loaded<Mainform>(), 60000);
        QVERIFY2(handedOver >= 2490, qPrintable(QString::number(handedOver)));
        QTRY_VERIFY(referenceTicked >= 0);
        QVERIFY2(handedOver - referenceTicked < 250,
                 qPrintable(QStringLiteral("the splash went %1 ms after a 2.5 s timer started with it")
                                .arg(handedOver - referenceTicked)));
        QVERIFY(!ui::loaded<frmSplash>());
        QTRY_VERIFY(splashAlive.isNull()); // unloaded, not just hidden
        Mainform *mainform = ui::loaded<Mainform>();
        QVERIFY(mainform->isVisible());
        // Created at the tick, so with its initial counts.
        QCOMPARE(mainform->findChild<QLineEdit *>(QStringLiteral("W3"))->text(), QStringLiteral(" 0"));

        QTest::qWait(2700); // a second tick would make a second window
        QCOMPARE(mainformsShown, 1);
        QCOMPARE(ui::loaded<Mainform>(), mainform);
    }

    void the_program_keeps_running_across_the_hand_over()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        ui::touch<frmSplash>();
        Timer1_Timer();
        QTest::qWait(20);
        QCOMPARE(ended.count(), 0);
        QVERIFY(ui::loaded<Mainform>());
    }

    void is_a_centred_window_without_title_bar()
    {
        frmSplash &splash = ui::show<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash.windowType(), Qt::SplashScreen); // no task-bar button
        QVERIFY(splash.windowTitle().isEmpty());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(splash.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(splash.frameGeometry().center().y() - screen.center().y()) <= 1);
        QCOMPARE(splash.findChild<QWidget *>(QStringLiteral("client"))->size(), QSize(492, 283));
        QCOMPARE(splash.findChild<QWidget *>(QStringLiteral("Frame1"))->geometry(), QRect(8, 8, 472, 270));
        auto *logo = splash.findChild<QLabel *>(QStringLiteral("imgLogo"));
        QCOMPARE(logo->geometry(), QRect(208, 136, 89, 79));
        QCOMPARE(logo->pixmap().size(), QSize(89, 79)); // stretched, aspect not kept
        auto *credit = splash.findChild<QLabel *>(QStringLiteral("lblCopyright"));
        QCOMPARE(credit->text(), QStringLiteral("Programmed by: Korvane Soft"));
        QCOMPARE(credit->geometry(), QRect(104, 72, 321, 33));
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblCompanyProduct"))->text(),
                 QStringLiteral("Korvane Dediri Pro"));
        auto *platform = splash.findChild<QLabel *>(QStringLiteral("lblPlatform"));
        auto *version = splash.findChild<QLabel *>(QStringLiteral("lblVersion"));
        QCOMPARE(platform->text(), QStringLiteral("Windows95"));
        QCOMPARE(version->text(), QStringLiteral("Freeware"));
        QVERIFY(platform->geometry().bottom() < version->geometry().top() + 2);
        // No control takes the focus.
        for (QWidget *control : splash.findChildren<QWidget *>())
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }

    void every_control_stands_where_it_was_drawn_data()
    {
        QTest::addColumn<int>("control");
        for (int i = 0; i < int(std::size(kSplashPlaces)); ++i)
            QTest::newRow(kSplashPlaces[i].name) << i;
    }
    void every_control_stands_where_it_was_drawn()
    {
        QFETCH(int, control);
        const SplashPlace &place = kSplashPlaces[control];
        frmSplash &splash = ui::show<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        auto *widget = splash.findChild<QLabel *>(QLatin1String(place.name));
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->parentWidget()->objectName(), QStringLiteral("Frame1"));
        const QRect at = widget->geometry();
        switch (place.anchor) {
        case Anchor::Box:
            QCOMPARE(at, place.at);
            break;
        case Anchor::LeftTop:
            QCOMPARE(at.topLeft(), place.at.topLeft());
            break;
        case Anchor::RightTop:
            QCOMPARE(at.x() + at.width(), place.at.x()); // the first pixel right of the label
            QCOMPARE(at.y(), place.at.y());
            break;
        }
        if (place.anchor != Anchor::Box) {
            // Its own text's size, whole, not the size of the box drawn.
            const QSize text = widget->fontMetrics().size(Qt::TextSingleLine, widget->text());
            QVERIFY2(qAbs(at.width() - text.width()) <= 2 && qAbs(at.height() - text.height()) <= 2,
                     qPrintable(QStringLiteral("%1x%2 for a text of %3x%4")
                                    .arg(at.width())
                                    .arg(at.height())
                                    .arg(text.width())
                                    .arg(text.height())));
        }
    }

    void keys_and_clicks_run_nothing()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        frmSplash &splash = ui::show<frmSplash>();
        // Whatever the keys and clicks do, not the tick: on a busy machine
        // they can take longer than the splash stays.
        auto *tick = splash.findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(tick);
        tick->stop();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_F4, Qt::Key_A})
            QTest::keyClick(&splash, key);
        QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
        for (QWidget *control : splash.findChildren<QWidget *>()) {
            QTest::mouseClick(control, Qt::LeftButton);
            QTest::mouseDClick(control, Qt::LeftButton);
        }
        QTest::mouseClick(&splash, Qt::RightButton);
        QTest::qWait(50);
        QCOMPARE(ui::loaded<frmSplash>(), &splash);
        QVERIFY(splash.isVisible());
        QVERIFY(!ui::loaded<Mainform>());
        QCOMPARE(ended.count(), 0);
    }

    void a_close_request_before_the_tick_ends_the_program_without_a_tally_sheet()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        frmSplash &splash = ui::show<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QVERIFY2(!ui::loaded<Mainform>(), "the machine was too slow to close the splash before its tick");
        QVERIFY(splash.close()); // as the window manager's close request
        QTRY_COMPARE(ended.count(), 1);
        QTest::qWait(2600);
        QVERIFY(!ui::loaded<Mainform>());
        QCOMPARE(ended.count(), 1);
    }
};

QTEST_MAIN(tst_Splash)
#include "tst_splash.moc"
