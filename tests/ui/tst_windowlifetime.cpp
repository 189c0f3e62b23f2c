// The rules every window of the program lives by: created hidden by the
// first touch, shown without moving a visible window, destroyed by unload or
// by its close box, and the program ending only once no window is loaded
// after the running handler has returned.

#include "uitest.h"

#include "ui/windowlifetime.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class FirstWindow : public QWidget
{
public:
    FirstWindow()
    {
        setObjectName(QStringLiteral("FirstWindow"));
        box = new QLineEdit(QStringLiteral("initial"), this);
        resize(200, 100);
    }
    QLineEdit *box;
};

class SecondWindow : public QWidget
{
public:
    SecondWindow() { resize(200, 100); }
};

class WindowWithTimer : public QWidget
{
public:
    WindowWithTimer()
    {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, [] { ++ticks; });
        timer->start();
    }
    static inline int ticks = 0;
};

} // namespace

class tst_WindowLifetime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void touch_creates_the_window_hidden_once()
    {
        QVERIFY(!ui::loaded<FirstWindow>());
        FirstWindow &first = ui::touch<FirstWindow>();
        QVERIFY(!first.isVisible());
        QCOMPARE(&ui::touch<FirstWindow>(), &first);
        QCOMPARE(ui::loaded<FirstWindow>(), &first);
    }

    void unload_destroys_and_a_later_touch_starts_afresh()
    {
        FirstWindow &first = ui::show<FirstWindow>();
        first.box->setText(QStringLiteral("typed"));
        QPointer<FirstWindow> old(&first);

        ui::unload<FirstWindow>();
        QVERIFY(!ui::loaded<FirstWindow>());
        QVERIFY(!old->isVisible());
        QTRY_VERIFY(old.isNull());

        FirstWindow &again = ui::touch<FirstWindow>();
        QCOMPARE(again.box->text(), QStringLiteral("initial"));
        QVERIFY(!again.isVisible());
    }

    void the_close_box_unloads()
    {
        FirstWindow &first = ui::show<FirstWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QPointer<FirstWindow> old(&first);
        QVERIFY(first.close());
        QVERIFY(!ui::loaded<FirstWindow>());
        QTRY_VERIFY(old.isNull());
    }

    void show_keeps_a_visible_window_where_it_is()
    {
        FirstWindow &first = ui::show<FirstWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(QRect(137, 91, 250, 120));
        const QRect before = first.geometry();
        ui::show<SecondWindow>();
        ui::show<FirstWindow>();
        QTest::qWait(20);
        QCOMPARE(first.geometry(), before);
        QVERIFY(first.isVisible());
    }

    void show_restores_a_minimized_window()
    {
        FirstWindow &first = ui::show<FirstWindow>();
        first.showMinimized();
        ui::show<FirstWindow>();
        QVERIFY(!first.isMinimized());
    }

    void the_program_ends_only_after_the_handler_has_returned()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        ui::show<FirstWindow>();

        // A handler that unloads the last window and then loads another,
        // as the splash does when it hands over.
        ui::unload<FirstWindow>();
        QCOMPARE(ended.count(), 0);
        ui::show<SecondWindow>();
        QTest::qWait(20);
        QCOMPARE(ended.count(), 0);

        ui::unload<SecondWindow>();
        QCOMPARE(ended.count(), 0); // not while the handler still runs
        QTRY_COMPARE(ended.count(), 1);
    }

    void closing_one_of_two_windows_keeps_the_program()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        ui::show<FirstWindow>();
        ui::show<SecondWindow>().close();
        QTest::qWait(20);
        QCOMPARE(ended.count(), 0);
        ui::loaded<FirstWindow>()->close();
        QTRY_COMPARE(ended.count(), 1);
    }

    void ending_now_unloads_every_window_at_once()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        QPointer<QWidget> first(&ui::show<FirstWindow>());
        QPointer<QWidget> second(&ui::touch<SecondWindow>());
        ui::endProgramNow();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!ui::loaded<FirstWindow>());
        QVERIFY(!ui::loaded<SecondWindow>());
        QTRY_VERIFY(first.isNull() && second.isNull());
        QTest::qWait(20);
        QCOMPARE(ended.count(), 1); // no second end from the queued check
    }

    void a_window_timer_dies_with_its_window()
    {
        WindowWithTimer::ticks = 0;
        ui::touch<WindowWithTimer>();
        ui::unload<WindowWithTimer>();
        QTest::qWait(150);
        QCOMPARE(WindowWithTimer::ticks, 0);
    }
};

QTEST_MAIN(tst_WindowLifetime)
#include "tst_windowlifetime.moc"
