// Which Qt platform the program asks for, from the variables a desktop sets:
// X whenever there is an X display and the user chose nothing (a Wayland
// session with XWayland included), Wayland natively when it is all there
// is, the user's own QT_QPA_PLATFORM always; a refusal in one line when
// there is nothing to open windows on.

#include "app/displaycheck.h"
#include "app/platformstart.h"

#include <QTest>

class tst_DisplayChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_follows_the_desktop_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        // clang-format off
        //                                                     QT_QPA_PLATFORM  DISPLAY  WAYLAND_DISPLAY  platform asked for  refused
        QTest::newRow("X desktop")                          << ""            << ":0"  << ""          << "xcb"     << false;
        QTest::newRow("Wayland session with XWayland")      << ""            << ":0"  << "wayland-0" << "xcb"     << false;
        QTest::newRow("Wayland session without XWayland")   << ""            << ""    << "wayland-0" << "wayland" << false;
        QTest::newRow("nothing at all")                     << ""            << ""    << ""          << ""        << true;
        QTest::newRow("user chose Wayland beside XWayland") << "wayland"     << ":0"  << "wayland-0" << ""        << false;
        QTest::newRow("user chose X on XWayland")           << "xcb"         << ":0"  << "wayland-0" << ""        << false;
        QTest::newRow("user chose X without DISPLAY")       << "xcb"         << ""    << "wayland-0" << ""        << true;
        QTest::newRow("user chose a list starting with X")  << "xcb;wayland" << ""    << ""          << ""        << true;
        QTest::newRow("user chose offscreen")               << "offscreen"   << ""    << ""          << ""        << false;
        QTest::newRow("user chose VNC on an X desktop")     << "vnc"         << ":1"  << ""          << ""        << false;
        // clang-format on
    }
    void choice_follows_the_desktop()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        const std::string p = platform.toStdString(), d = display.toStdString(),
                          w = waylandDisplay.toStdString();
        const DisplayChoice choice = ChooseDisplay({p, d, w});
        QCOMPARE(QString::fromStdString(choice.platform), expected);
        QCOMPARE(!choice.refusal.empty(), refused);
        if (refused) {
            QVERIFY(choice.refusal.find('\n') == std::string::npos);
            QVERIFY(choice.refusal.find("no display") != std::string::npos);
            QVERIFY(choice.refusal.find("xvfb-run -a korvane") != std::string::npos);
        }
    }

    void an_unreachable_display_is_named_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("X chosen by the program") << "" << "xcb" << "korvane: cannot open the display :97 (DISPLAY). Start it from a desktop session, or without a screen as: xvfb-run -a korvane";
        QTest::newRow("Wayland chosen by the program") << "" << "wayland" << "korvane: cannot open the Wayland display wayland-9 (WAYLAND_DISPLAY). Start it from a desktop session, or without a screen as: xvfb-run -a korvane";
        QTest::newRow("Wayland chosen by the user") << "wayland" << "" << "korvane: cannot open the Wayland display wayland-9 (WAYLAND_DISPLAY). Start it from a desktop session, or without a screen as: xvfb-run -a korvane";
        QTest::newRow("another platform chosen by the user") << "vnc" << "" << "korvane: cannot open a display through Qt's platform \"vnc\" (QT_QPA_PLATFORM). Start it from a desktop session, or without a screen as: xvfb-run -a korvane";
        // clang-format on
    }
    void an_unreachable_display_is_named()
    {
        QFETCH(QString, platform);
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        const std::string p = platform.toStdString(), a = asked.toStdString();
        QCOMPARE(QString::fromStdString(UnreachableDisplayMessage({p, ":97", "wayland-9"}, a)), expected);
    }

    // What Qt says while the application object is made comes out once it
    // is made; only a fatal message is turned into the one line.
    void messages_held_back_at_start_up_are_passed_on()
    {
        QTest::ignoreMessage(QtWarningMsg, "said while the platform started");
        QTest::ignoreMessage(QtInfoMsg, "and this too");
        {
            PlatformStartGuard guard("not said");
            qWarning("said while the platform started");
            qInfo("and this too");
        }
    }
};

QTEST_GUILESS_MAIN(tst_DisplayChoice)
#include "tst_displaychoice.moc"
