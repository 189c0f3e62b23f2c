// The tally sheet as its user meets it: the initial counts, counting with
// the spinners' arrows and keys within 0..32767, each spinner writing only
// its own box, typed text giving way to the spinner's own next value, the
// tab order, the layout and the menus.

#include "uitest.h"

#include "tally/mainform.h"
#include "ui/korvane.xpm"
#include "ui/twips.h"
#include "ui/windowlifetime.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using uitest::Arrow;

namespace {

// spinner, box, initial text, caption
struct Row {
    const char *spinner;
    const char *box;
    const char *initial;
    const char *caption;
};
// Order matters: allTexts lists boxes in this order, and each_spinner_counts_into_its_own_box_only
// indexes its expected list by position here. Names pair as drawn, so SW3 drives W2 and SW4 drives
// W3, and W3 starts as " 0" with a leading space.
constexpr Row kRows[] = {
    {"S1", "t1", "0", "1st Serve Aces"},
    {"S2", "t2", "0", "1st Serve Good"},
    {"S3", "t3", "0", "1st Serve Faults"},
    {"S4", "t4", "0", "1st Serve Lets"},
    {"S5", "t5", "0", "2nd Serve Aces"},
    {"S6", "t6", "0", "2nd Serve Good"},
    {"S7", "t7", "0", "2nd Serve Faults"},
    {"S8", "T8", "0", "2nd Serve Lets"},
    {"SG1", "TG1", "0", "Enforced Error"},
    {"SG2", "TG2", "0", "Opponent's Winner"},
    {"SG3", "TG3", "0", "Misc. (touched net)"},
    {"SW1", "W1", "0", "Opponent Enforced Error"},
    {"SW3", "W2", "0", "Winner"},
    {"SW4", "W3", " 0", "Misc. "},
};

// Where each row's three controls stand, in pixels inside their container
// (15 twips a pixel, as drawn): the spinner and the box on the client area,
// except the first row's inside Frame1; the label inside its frame.
struct RowPlace {
    const char *spinner;
    // Also the container checked for the box, since each row's spinner and box share one parent.
    const char *spinnerIn;
    QRect spinnerAt;
    const char *box;
    QRect boxAt;
    const char *label;
    const char *labelIn;
    QRect labelAt;
};
// clang-format off
const RowPlace kRowPlaces[] = {
    // spinner  in        at                 box    at                  label      in        at
    {"S1",  "Frame1", {0, 16, 17, 17},    "t1",  {16, 16, 25, 19},   "Label1",  "Frame1", {56, 16, 113, 17}},
    {"S2",  "client", {8, 88, 17, 17},    "t2",  {24, 88, 25, 19},   "Label2",  "Frame1", {56, 40, 105, 17}},
    {"S3",  "client", {8, 112, 17, 17},   "t3",  {24, 112, 25, 19},  "Label3",  "Frame1", {56, 64, 113, 17}},
    {"S4",  "client", {8, 136, 17, 17},   "t4",  {24, 136, 25, 19},  "Label7",  "Frame1", {56, 88, 81, 25}},
    {"S5",  "client", {8, 160, 17, 17},   "t5",  {24, 160, 25, 19},  "Label4",  "Frame1", {56, 112, 97, 17}},
    {"S6",  "client", {8, 184, 17, 17},   "t6",  {24, 184, 25, 19},  "Label5",  "Frame1", {56, 136, 89, 17}},
    {"S7",  "client", {8, 208, 17, 17},   "t7",  {24, 208, 25, 19},  "Label6",  "Frame1", {56, 160, 81, 17}},
    {"S8",  "client", {8, 232, 17, 17},   "T8",  {24, 232, 25, 19},  "Label8",  "Frame1", {56, 184, 73, 17}},
    {"SG1", "client", {248, 64, 17, 17},  "TG1", {264, 64, 25, 19},  "Label9",  "Frame2", {64, 16, 129, 17}},
    {"SG2", "client", {248, 88, 17, 17},  "TG2", {264, 88, 25, 19},  "Label10", "Frame2", {64, 40, 105, 17}},
    {"SG3", "client", {248, 112, 17, 17}, "TG3", {264, 112, 25, 19}, "Label11", "Frame2", {64, 64, 121, 17}},
    {"SW1", "client", {248, 200, 17, 17}, "W1",  {264, 200, 25, 19}, "Label12", "Frame3", {64, 16, 121, 17}},
    {"SW3", "client", {248, 224, 17, 17}, "W2",  {264, 224, 25, 19}, "Label13", "Frame3", {64, 40, 113, 17}},
    {"SW4", "client", {248, 248, 17, 17}, "W3",  {264, 248, 25, 19}, "Label14", "Frame3", {64, 64, 129, 17}},
};
// clang-format on

} // namespace

// Each test gets a newly shown Mainform from init, and cleanup unloads it, so counters start at 0
// and no focus or value carries over.
class tst_Mainform : public QObject
{
    Q_OBJECT

    Mainform *window = nullptr;
    // Both lookups return nullptr when no child has the name, and callers dereference the result
    // directly.
    QScrollBar *spinner(const char *name) { return window->findChild<QScrollBar *>(QLatin1String(name)); }
    QLineEdit *box(const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); }
    // Box texts in kRows order, so index i is the box of kRows[i].
    QStringList allTexts()
    {
        QStringList texts;
        for (const Row &row : kRows)
            texts << box(row.box)->text();
        return texts;
    }

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    // Waits until the window is exposed so that geometry, focus and mouse events act on a shown
    // window.
    void init()
    {
        window = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // Fails the test if the windows cannot all be unloaded, since the next init would then not
    // start clean.
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void starts_with_the_initial_counts()
    {
        for (const Row &row : kRows) {
            // Presence is checked before the comparisons so that a missing name fails with that
            // name instead of crashing.
            QVERIFY2(box(row.box), row.box);
            QVERIFY2(spinner(row.spinner), row.spinner);
            QCOMPARE(box(row.box)->text(), QLatin1String(row.initial));
            QCOMPARE(spinner(row.spinner)->value(), 0);
        }
        // The window's own list of counter texts must match the boxes one by one, in kRows order.
        QCOMPARE(window->counterTexts(), allTexts());
        QCOMPARE(window->windowTitle(), QStringLiteral("Korvane"));
    }

    void each_spinner_counts_into_its_own_box_only_data()
    {
        QTest::addColumn<int>("row");
        // One data row per spinner, tagged with its name and carrying its index into kRows.
        for (int i = 0; i < int(std::size(kRows)); ++i)
            // clang-format off
            QTest::newRow(kRows[i].spinner) << i;
        // clang-format on
    }
    void each_spinner_counts_into_its_own_box_only()
    {
        QFETCH(int, row);
        const QStringList before = allTexts();
        QSignalSpy changes(spinner(kRows[row].spinner), &QScrollBar::valueChanged);
        // The lower arrow counts up: one click takes the value from 0 to 1 and writes "1" into
        // that row's box alone, replacing even W3's " 0".
        uitest::ClickArrow(spinner(kRows[row].spinner), Arrow::Lower);
        QCOMPARE(changes.count(), 1);
        QStringList expected = before;
        expected[row] = QStringLiteral("1");
        QCOMPARE(allTexts(), expected);
    }

    // The lower arrow adds one and the upper arrow takes one away, stopping at 0. S3 with 20 down
    // and 3 up ends at 17. S8 with 1 down and 5 up reaches 0 after one up, and the other four
    // change nothing.
    void counting_with_the_arrows_data()
    {
        QTest::addColumn<QString>("spinnerName");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<int>("lowerClicks");
        QTest::addColumn<int>("upperClicks");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("twenty up then three down") << "S3" << "t3" << 20 << 3 << "17";
        // The box's " 0" is replaced by "1", not edited, so the leading space goes.
        QTest::newRow("W3 loses its leading space") << "SW4" << "W3" << 1 << 0 << "1";
        QTest::newRow("up and back to zero") << "SG2" << "TG2" << 2 << 2 << "0";
        QTest::newRow("down below zero stays at zero") << "S8" << "T8" << 1 << 5 << "0";
        // clang-format on
    }
    void counting_with_the_arrows()
    {
        QFETCH(QString, spinnerName);
        QFETCH(QString, boxName);
        QFETCH(int, lowerClicks);
        QFETCH(int, upperClicks);
        QFETCH(QString, expected);
        auto *bar = window->findChild<QScrollBar *>(spinnerName);
        uitest::ClickArrow(bar, Arrow::Lower, lowerClicks);
        uitest::ClickArrow(bar, Arrow::Upper, upperClicks);
        QCOMPARE(window->findChild<QLineEdit *>(boxName)->text(), expected);
    }

    void the_upper_arrow_at_zero_changes_nothing_and_keeps_typed_text()
    {
        QLineEdit *t4 = box("t4");
        // Selects everything, then types, so the box holds only "seven" while the spinner stays at
        // 0.
        t4->selectAll();
        QTest::keyClicks(t4, QStringLiteral("seven"));
        QSignalSpy changes(spinner("S4"), &QScrollBar::valueChanged);
        uitest::ClickArrow(spinner("S4"), Arrow::Upper);
        // At the minimum the upper arrow emits no valueChanged, and with no change the box keeps
        // what was typed.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(t4->text(), QStringLiteral("seven"));
        QCOMPARE(spinner("S4")->value(), 0);
    }

    void the_lower_arrow_at_the_top_changes_nothing()
    {
        QScrollBar *s2 = spinner("S2");
        s2->setFocus();
        QTest::keyClick(s2, Qt::Key_End); // the toolkit's own key for the far end
        // End puts the spinner at its maximum, 32767, and the box follows.
        QCOMPARE(s2->value(), 32767);
        QCOMPARE(box("t2")->text(), QStringLiteral("32767"));
        QSignalSpy changes(s2, &QScrollBar::valueChanged);
        // Both the lower arrow and the Down key would add one; at the maximum neither emits a
        // change.
        uitest::ClickArrow(s2, Arrow::Lower);
        QTest::keyClick(s2, Qt::Key_Down);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(box("t2")->text(), QStringLiteral("32767"));
    }

    void typed_text_gives_way_to_the_spinners_own_next_value()
    {
        uitest::ClickArrow(spinner("S5"), Arrow::Lower, 3);
        QLineEdit *t5 = box("t5");
        QCOMPARE(t5->text(), QStringLiteral("3"));
        t5->selectAll();
        QTest::keyClicks(t5, QStringLiteral("10"));
        // Typing into the box does not move the spinner: it stays at 3, so the next click writes
        // 4, not 11, over the typed "10".
        QCOMPARE(spinner("S5")->value(), 3);
        uitest::ClickArrow(spinner("S5"), Arrow::Lower);
        QCOMPARE(t5->text(), QStringLiteral("4"));
    }

    void the_down_key_counts_up_and_the_up_key_down()
    {
        QScrollBar *sg1 = spinner("SG1");
        sg1->setFocus();
        QTRY_VERIFY(sg1->hasFocus());
        QSignalSpy changes(sg1, &QScrollBar::valueChanged);
        // Down counts up and Up counts down: Down, Down, Up leaves 1 after three changes.
        QTest::keyClick(sg1, Qt::Key_Down);
        QTest::keyClick(sg1, Qt::Key_Down);
        QTest::keyClick(sg1, Qt::Key_Up);
        QCOMPARE(box("TG1")->text(), QStringLiteral("1"));
        QCOMPARE(changes.count(), 3);
        // The first Up takes 1 to 0; the second, at the minimum, emits nothing, so the count grows
        // by one only.
        QTest::keyClick(sg1, Qt::Key_Up);
        QTest::keyClick(sg1, Qt::Key_Up);
        QCOMPARE(box("TG1")->text(), QStringLiteral("0"));
        QCOMPARE(changes.count(), 4);
    }

    void holding_an_arrow_repeats_the_step()
    {
        QScrollBar *s6 = spinner("S6");
        // One click comes before the spy, so the repeated steps start from 1 and each reported
        // value is at least 2.
        uitest::ClickArrow(s6, Arrow::Lower);
        QSignalSpy changes(s6, &QScrollBar::valueChanged);
        const QPoint arrow = uitest::ArrowCentre(s6, Arrow::Lower);
        QTest::mousePress(s6, Qt::LeftButton, {}, arrow);
        // Holding the press lets the scroll bar's auto-repeat fire; QTRY polls until at least
        // three steps arrive.
        QTRY_VERIFY(changes.count() >= 3);
        QTest::mouseRelease(s6, Qt::LeftButton, {}, arrow);
        const int steps = int(changes.count());
        // Each reported change is one step, so the box shows 1 plus their count, e.g. 4 after
        // three repeats.
        QCOMPARE(box("t6")->text(), QString::number(1 + steps));
        for (const QList<QVariant> &change : std::as_const(changes))
            QVERIFY(change.at(0).toInt() >= 2);
    }

    void tab_walks_the_given_order()
    {
        // This is not row order: S7 comes before t7, row 4 (S4, t4) follows row 7, and the walk
        // ends back at t1 after SW4.
        const QStringList order = {
            "t1", "S1",  "t2",  "S2",  "t3",  "S3",  "t5",  "S5", "t6",  "S6", "S7",  "t7", "S4",  "t4", "S8",
            "T8", "SG1", "TG1", "SG2", "TG2", "SG3", "TG3", "W1", "SW1", "W2", "SW3", "W3", "SW4", "t1",
        };
        window->activateWindow();
        // The window's first focus must land on t1 before the walk starts.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                     QStringLiteral("t1"));
        // Starts at 1 because order[0] is the focus before any Tab press.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
        }
    }

    void layout_is_placed_in_twips()
    {
        // Sizes are in pixels at 15 twips a pixel: 463 by 305 pixels is 6945 by 4575 twips.
        QCOMPARE(window->centralWidget()->size(), QSize(463, 305));
        // Frames, with the first row inside Frame1 and all others on the
        // window in front of their frames.
        auto *frame1 = window->findChild<QGroupBox *>(QStringLiteral("Frame1"));
        auto *frame2 = window->findChild<QGroupBox *>(QStringLiteral("Frame2"));
        auto *frame3 = window->findChild<QGroupBox *>(QStringLiteral("Frame3"));
        QCOMPARE(frame1->geometry(), QRect(8, 48, 177, 217));
        QCOMPARE(frame2->geometry(), QRect(240, 48, 201, 89));
        QCOMPARE(frame3->geometry(), QRect(240, 184, 201, 89));
        QCOMPARE(frame1->title(), QStringLiteral("Service Game"));
        QCOMPARE(frame2->title(), QStringLiteral("Points Lost      (not including serve)"));
        QCOMPARE(frame3->title(), QStringLiteral("Points Won      (not including serve)"));

        // S1 and t1 are the one row inside Frame1, placed relative to the frame; the other rows
        // sit on the client area.
        QCOMPARE(spinner("S1")->parentWidget(), frame1);
        QCOMPARE(box("t1")->parentWidget(), frame1);
        QCOMPARE(spinner("S1")->geometry(), QRect(0, 16, 17, 17));
        QCOMPARE(box("t1")->geometry(), QRect(16, 16, 25, 19));
        QCOMPARE(spinner("SW4")->parentWidget(), window->centralWidget());
        QCOMPARE(spinner("SW4")->geometry(), QRect(248, 248, 17, 17));
        QCOMPARE(box("W3")->geometry(), QRect(264, 248, 25, 19));
        QCOMPARE(spinner("S8")->geometry(), QRect(8, 232, 17, 17));
        QCOMPARE(box("T8")->geometry(), QRect(24, 232, 25, 19));
        // Drawn in front of their frame: later siblings paint on top.
        const QObjectList siblings = window->centralWidget()->children();
        // SG1 at 248,64 lies inside Frame2's rectangle, 240..440 by 48..136, so the child order
        // decides whether it shows.
        QVERIFY(siblings.indexOf(spinner("SG1")) > siblings.indexOf(frame2));

        // Labels are children of their frames.
        auto *label7 = frame1->findChild<QLabel *>(QStringLiteral("Label7"));
        QVERIFY(label7);
        QCOMPARE(label7->text(), QStringLiteral("1st Serve Lets"));
        QCOMPARE(label7->geometry(), QRect(56, 88, 81, 25));
        auto *label14 = frame3->findChild<QLabel *>(QStringLiteral("Label14"));
        QVERIFY(label14);
        QCOMPARE(label14->text(), QStringLiteral("Misc. "));
        QCOMPARE(label14->geometry(), QRect(64, 64, 129, 17));
    }

    void every_row_stands_where_it_was_drawn_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRowPlaces)); ++i)
            QTest::newRow(kRowPlaces[i].spinner) << i;
    }
    void every_row_stands_where_it_was_drawn()
    {
        QFETCH(int, row);
        const RowPlace &place = kRowPlaces[row];
        // Each row's spinner, box and label, checked the same way.
        const struct {
            const char *name;
            const char *in;
            QRect at;
        } controls[] = {
            {place.spinner, place.spinnerIn, place.spinnerAt},
            {place.box, place.spinnerIn, place.boxAt},
            {place.label, place.labelIn, place.labelAt},
        };
        for (const auto &control : controls) {
            auto *widget = window->findChild<QWidget *>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            QVERIFY2(widget->isVisible(), control.name);
            // Parents are matched by object name, so the rows outside Frame1 need the central
            // widget to be named "client".
            QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(control.in));
            const QRect at = widget->geometry();
            // On a mismatch the message gives the position and size found, as "name is at x,y
            // wxh".
            QVERIFY2(at == control.at, qPrintable(QStringLiteral("%1 is at %2,%3 %4x%5")
                                                      .arg(QLatin1String(control.name))
                                                      .arg(at.x())
                                                      .arg(at.y())
                                                      .arg(at.width())
                                                      .arg(at.height())));
        }
    }

    void resizing_moves_no_control()
    {
        const QRect before = box("W3")->geometry();
        // Controls keep fixed positions: growing to 900x700 or shrinking to 120x90 must leave W3
        // where it was, even where the smaller window cuts it off.
        window->resize(900, 700);
        // A short wait lets the resize events be delivered before the geometry is read.
        QTest::qWait(10);
        QCOMPARE(box("W3")->geometry(), before);
        window->resize(120, 90);
        QTest::qWait(10);
        QCOMPARE(box("W3")->geometry(), before);
    }

    void spinners_and_boxes_are_named_by_their_caption()
    {
        for (const Row &row : kRows) {
            // The caption is the accessible name of both spinner and box, so SW4 and W3 carry
            // "Misc. " with its trailing space.
            QCOMPARE(spinner(row.spinner)->accessibleName(), QLatin1String(row.caption));
            QCOMPARE(box(row.box)->accessibleName(), QLatin1String(row.caption));
        }
    }

    void menus_read_as_drawn()
    {
        QMenuBar *bar = window->menuBar();
        const QList<QAction *> titles = bar->actions();
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles.at(0)->text(), QStringLiteral("File"));
        QCOMPARE(titles.at(1)->text(), QStringLiteral("About"));
        // The menus are found by their object names, "file" and "ab", which differ from their
        // titles.
        auto *file = bar->findChild<QMenu *>(QStringLiteral("file"));
        auto *about = bar->findChild<QMenu *>(QStringLiteral("ab"));
        QVERIFY(file && about);
        QStringList entries;
        for (QAction *entry : file->actions())
            entries << entry->objectName() + QLatin1Char('=') + entry->text();
        QCOMPARE(entries, QStringList({"sum1=View Summary", "Exit=Exit"}));
        entries.clear();
        for (QAction *entry : about->actions())
            entries << entry->objectName() + QLatin1Char('=') + entry->text();
        QCOMPARE(entries, QStringList({"abst=About Korvane"}));
        // No entry may have a keyboard shortcut.
        for (QAction *entry : file->actions() + about->actions())
            QVERIFY(entry->shortcut().isEmpty());
    }

    // The window's own icon (not the application's), the program picture
    // pixel for pixel.
    void has_the_program_icon()
    {
        // The drawn picture is converted to ARGB32 so the two images are compared in one pixel
        // format.
        QCOMPARE(uitest::OwnWindowIcon(window), QImage(korvane_xpm).convertToFormat(QImage::Format_ARGB32));
    }
};

// QTEST_MAIN builds the application and runs the private slots, with init and cleanup around each
// test.
QTEST_MAIN(tst_Mainform)
#include "tst_mainform.moc"
