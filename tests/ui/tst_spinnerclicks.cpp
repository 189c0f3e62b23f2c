// Stray clicks on a spinner: every mouse button, alone and with a modifier,
// on either arrow and on the seam between them; the wheel; the keys. Only the
// one step a click is meant to make may change a count, its box follows, and
// no click opens a menu whose entries could set the count. The counter boxes
// keep their edit menu.
//
// Mouse clicks go in through the window, as the window system delivers them,
// so a right-click becomes a context-menu request just as on a desktop.

#include "uitest.h"

#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QStringList kSpinners = {"S1", "S2",  "S3",  "S4",  "S5",  "S6",  "S7",
                               "S8", "SG1", "SG2", "SG3", "SW1", "SW3", "SW4"};
const QStringList kBoxes = {"t1", "t2",  "t3",  "t4",  "t5", "t6", "t7",
                            "T8", "TG1", "TG2", "TG3", "W1", "W2", "W3"};

// The counter every case works on: row 3, in the middle of its frame.
constexpr int kRow = 2;
constexpr int kStart = 100;
const QString kTyped = QStringLiteral("typed 7");

enum class Where { UpperArrow, LowerArrow, Seam };

// Where the style draws it; the seam is the row between the two arrows,
// where a click belongs to neither.
QPoint pointOn(QScrollBar *spinner, Where where)
{
    const QRect upper = uitest::SpinnerPart(spinner, QStyle::SC_ScrollBarSubLine);
    const QRect lower = uitest::SpinnerPart(spinner, QStyle::SC_ScrollBarAddLine);
    switch (where) {
    case Where::UpperArrow:
        return upper.center();
    case Where::LowerArrow:
        return lower.center();
    case Where::Seam:
        return {upper.center().x(), (upper.bottom() + lower.top() + 1) / 2};
    }
    return {};
}

// Watches for a pop-up menu while an input is handled, and answers it as
// the next stray click would: on the entry under the pointer, which is the
// menu's first. Keeps the entries of every menu it saw.
class PopupWatcher : public QObject
{
public:
    enum class Answer { FirstEntry, Escape };
    explicit PopupWatcher(Answer answer)
        : answer_(answer)
    {
        connect(&timer_, &QTimer::timeout, this, &PopupWatcher::poll);
        timer_.start(10);
    }
    QStringList seen;

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        QStringList entries;
        QAction *first = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            if (!first && action->isEnabled())
                first = action;
        }
        seen << entries.join(QLatin1Char('|'));
        if (answer_ == Answer::FirstEntry && first)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(first).center());
        else
            menu->close();
    }
    Answer answer_;
    QTimer timer_;
};

} // namespace

Q_DECLARE_METATYPE(Where)

class tst_SpinnerClicks : public QObject
{
    Q_OBJECT

    Mainform *window = nullptr;
    QScrollBar *spinner(int row) { return window->findChild<QScrollBar *>(kSpinners.at(row)); }
    QLineEdit *box(int row) { return window->findChild<QLineEdit *>(kBoxes.at(row)); }

    // Every spinner's value and every box's text, in counter order.
    QStringList state()
    {
        QStringList all;
        for (int row = 0; row < kSpinners.size(); ++row)
            all << kSpinners.at(row) + QLatin1Char('=') + QString::number(spinner(row)->value())
                       + QLatin1Char(' ') + kBoxes.at(row) + QStringLiteral("=\"") + box(row)->text()
                       + QLatin1Char('"');
        return all;
    }
    // What the state must be after an input that sets the counter to `value`
    // (or leaves it alone, when `value` is the start).
    QStringList expectedState(const QStringList &before, int value)
    {
        QStringList expected = before;
        const QString text = value == kStart ? kTyped : QString::number(value);
        expected[kRow] = kSpinners.at(kRow) + QLatin1Char('=') + QString::number(value) + QLatin1Char(' ')
                         + kBoxes.at(kRow) + QStringLiteral("=\"") + text + QLatin1Char('"');
        return expected;
    }

    void click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QWidget *on, QPoint at, int clicks)
    {
        const QPoint inWindow = on->mapTo(window, at);
        if (clicks == 2)
            QTest::mouseDClick(window->windowHandle(), button, modifiers, inWindow);
        else
            QTest::mouseClick(window->windowHandle(), button, modifiers, inWindow);
    }

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void init()
    {
        window = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The counter stands at 100 and the user has typed over its box, so a
        // change of count shows as the box's text being replaced.
        spinner(kRow)->setValue(kStart);
        QLineEdit *counterBox = box(kRow);
        counterBox->setFocus();
        counterBox->selectAll();
        QTest::keyClicks(counterBox, kTyped);
        QCOMPARE(counterBox->text(), kTyped);
    }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void a_mouse_click_makes_only_its_own_step_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Where>("where");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("value");

        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers control = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        // clang-format off
        QTest::newRow("left on the lower arrow counts one up")                << Qt::LeftButton   << none    << Where::LowerArrow << 1 << 101;
        QTest::newRow("left on the upper arrow counts one down")              << Qt::LeftButton   << none    << Where::UpperArrow << 1 << 99;
        QTest::newRow("left on the seam does nothing")                        << Qt::LeftButton   << none    << Where::Seam       << 1 << 100;
        QTest::newRow("shift-left on the lower arrow counts one up")          << Qt::LeftButton   << shift   << Where::LowerArrow << 1 << 101;
        QTest::newRow("shift-left on the upper arrow counts one down")        << Qt::LeftButton   << shift   << Where::UpperArrow << 1 << 99;
        QTest::newRow("shift-left on the seam does nothing")                  << Qt::LeftButton   << shift   << Where::Seam       << 1 << 100;
        QTest::newRow("control-left on the lower arrow counts one up")        << Qt::LeftButton   << control << Where::LowerArrow << 1 << 101;
        QTest::newRow("alt-left on the upper arrow counts one down")          << Qt::LeftButton   << alt     << Where::UpperArrow << 1 << 99;
        QTest::newRow("double left on the lower arrow counts two up")         << Qt::LeftButton   << none    << Where::LowerArrow << 2 << 102;
        QTest::newRow("double left on the upper arrow counts two down")       << Qt::LeftButton   << none    << Where::UpperArrow << 2 << 98;
        QTest::newRow("middle on the lower arrow counts one up, no jump")     << Qt::MiddleButton << none    << Where::LowerArrow << 1 << 101;
        QTest::newRow("middle on the upper arrow counts one down, no jump")   << Qt::MiddleButton << none    << Where::UpperArrow << 1 << 99;
        QTest::newRow("middle on the seam does nothing")                      << Qt::MiddleButton << none    << Where::Seam       << 1 << 100;
        QTest::newRow("shift-middle on the lower arrow counts one up")        << Qt::MiddleButton << shift   << Where::LowerArrow << 1 << 101;
        QTest::newRow("right on the lower arrow does nothing")                << Qt::RightButton  << none    << Where::LowerArrow << 1 << 100;
        QTest::newRow("right on the upper arrow does nothing")                << Qt::RightButton  << none    << Where::UpperArrow << 1 << 100;
        QTest::newRow("right on the seam does nothing")                       << Qt::RightButton  << none    << Where::Seam       << 1 << 100;
        QTest::newRow("shift-right on the lower arrow does nothing")          << Qt::RightButton  << shift   << Where::LowerArrow << 1 << 100;
        QTest::newRow("control-right on the upper arrow does nothing")        << Qt::RightButton  << control << Where::UpperArrow << 1 << 100;
        QTest::newRow("alt-right on the lower arrow does nothing")            << Qt::RightButton  << alt     << Where::LowerArrow << 1 << 100;
        QTest::newRow("double right on the upper arrow does nothing")         << Qt::RightButton  << none    << Where::UpperArrow << 2 << 100;
        // clang-format on
    }
    void a_mouse_click_makes_only_its_own_step()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Where, where);
        QFETCH(int, clicks);
        QFETCH(int, value);
        QScrollBar *counter = spinner(kRow);
        const QStringList before = state();
        QSignalSpy changes(counter, &QScrollBar::valueChanged);
        PopupWatcher popups(PopupWatcher::Answer::FirstEntry);

        click(button, modifiers, counter, pointOn(counter, where), clicks);
        // A menu that pops up without waiting would show by now.
        QTest::qWait(50);

        QCOMPARE(state(), expectedState(before, value));
        QCOMPARE(changes.count(), std::abs(value - kStart));
        QVERIFY2(popups.seen.isEmpty(),
                 qPrintable(QStringLiteral("a menu opened: ") + popups.seen.join(u'\n')));
    }

    void the_wheel_makes_one_step_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("value");
        // clang-format off
        QTest::newRow("away from the user counts one down")        << 120  << Qt::KeyboardModifiers()           << 99;
        QTest::newRow("towards the user counts one up")            << -120 << Qt::KeyboardModifiers()           << 101;
        QTest::newRow("shift, away from the user counts one down") << 120  << Qt::KeyboardModifiers(Qt::ShiftModifier)   << 99;
        QTest::newRow("control, towards the user counts one up")   << -120 << Qt::KeyboardModifiers(Qt::ControlModifier) << 101;
        // clang-format on
    }
    void the_wheel_makes_one_step()
    {
        QFETCH(int, delta);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, value);
        QScrollBar *counter = spinner(kRow);
        const QStringList before = state();
        QSignalSpy changes(counter, &QScrollBar::valueChanged);
        PopupWatcher popups(PopupWatcher::Answer::FirstEntry);
        const QPointF at = counter->rect().center();
        QWheelEvent wheel(at, counter->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(counter, &wheel);
        QTest::qWait(50);
        QVERIFY(popups.seen.isEmpty());
        QCOMPARE(state(), expectedState(before, value));
        QCOMPARE(changes.count(), 1);
    }

    void the_keys_move_the_count_as_a_scroll_bar_does_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        // clang-format off
        QTest::newRow("Down counts one up")     << int(Qt::Key_Down)     << 101;
        QTest::newRow("Up counts one down")     << int(Qt::Key_Up)       << 99;
        QTest::newRow("Page Down counts one up")   << int(Qt::Key_PageDown) << 101;
        QTest::newRow("Page Up counts one down")   << int(Qt::Key_PageUp)   << 99;
        QTest::newRow("Home goes to 0")         << int(Qt::Key_Home)     << 0;
        QTest::newRow("End goes to 32767")      << int(Qt::Key_End)      << 32767;
        // clang-format on
    }
    void the_keys_move_the_count_as_a_scroll_bar_does()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        QScrollBar *counter = spinner(kRow);
        counter->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), counter);
        const QStringList before = state();
        QSignalSpy changes(counter, &QScrollBar::valueChanged);
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
        QCOMPARE(state(), expectedState(before, value));
        QCOMPARE(changes.count(), 1);
    }

    // The Menu key (or Shift+F10) on a focused spinner reaches it as a
    // context-menu request from the keyboard.
    void the_menu_key_opens_no_menu_on_a_spinner()
    {
        QScrollBar *counter = spinner(kRow);
        counter->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), counter);
        const QStringList before = state();
        PopupWatcher popups(PopupWatcher::Answer::FirstEntry);
        const QPoint at = counter->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, counter->mapToGlobal(at));
        QApplication::sendEvent(counter, &request);
        QTest::qWait(50);
        QVERIFY2(popups.seen.isEmpty(),
                 qPrintable(QStringLiteral("a menu opened: ") + popups.seen.join(u'\n')));
        QCOMPARE(state(), before);
    }

    void a_counter_box_keeps_its_edit_menu()
    {
        QLineEdit *counterBox = box(kRow);
        const QStringList before = state();
        PopupWatcher popups(PopupWatcher::Answer::Escape);
        click(Qt::RightButton, {}, counterBox, counterBox->rect().center(), 1);
        QTRY_COMPARE(popups.seen.size(), 1);
        const QString entries = popups.seen.front();
        QVERIFY2(entries.contains(QStringLiteral("&Copy")), qPrintable(entries));
        QVERIFY2(entries.contains(QStringLiteral("&Paste")), qPrintable(entries));
        QCOMPARE(state(), before);
    }
};

QTEST_MAIN(tst_SpinnerClicks)
#include "tst_spinnerclicks.moc"
