// A text box too narrow for its text shows the first characters, as the
// user sees it on screen: after a spinner writes its count, after View
// Summary writes a figure, and once the focus leaves a box the user typed
// into. While the user types, the caret and the view follow the typing; a
// context menu or a switch to another window leaves the caret where it was.
// Each look is compared as pixels against the same box showing the start of
// its text, and against the box showing the end, so that a box wide enough
// for its whole text cannot pass by accident.

#include "uitest.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

using uitest::Arrow;

namespace {

QImage picture(QWidget *widget)
{
    return widget->grab().toImage();
}

// The box as it looks with its caret at `position`; the caret is put back
// afterwards. The view of a QLineEdit follows its caret, so position 0 shows
// the first characters and the text's length the last ones.
QImage pictureWithCaretAt(QLineEdit *box, int position)
{
    const int was = box->cursorPosition();
    box->setCursorPosition(position);
    const QImage image = picture(box);
    box->setCursorPosition(was);
    return image;
}

// Both pictures of an unfocused box, for the comparisons below.
struct Ends {
    QImage start;
    QImage end;
};
Ends picturesOfBothEnds(QLineEdit *box)
{
    return {pictureWithCaretAt(box, 0), pictureWithCaretAt(box, int(box->text().size()))};
}

QWidget *showWindow(const QString &name)
{
    QWidget *window = name == QLatin1String("Form2") ? static_cast<QWidget *>(&ui::show<Form2>())
                                                     : static_cast<QWidget *>(&ui::show<Mainform>());
    window->activateWindow();
    return window;
}

// Closes the popup menu that opens next with Escape, as the user would, and
// says what it was. Not in the same pass of the event loop that found it
// open: what the window system says about a popup that has just opened (on
// the offscreen platform, that it became the active window) arrives in the
// next pass, and closing the popup before that makes the window system's
// news about it land after it closed, taking the activation from the window
// below, which a person's Escape never does.
class PopupCloser : public QObject
{
public:
    PopupCloser()
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget *popup = QApplication::activePopupWidget();
            if (!popup) {
                found_ = nullptr;
                return;
            }
            if (popup != found_) {
                found_ = popup;
                return;
            }
            seen = popup->metaObject()->className();
            poll_.stop();
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        poll_.start(20);
    }
    QString seen;

private:
    QTimer poll_;
    QPointer<QWidget> found_;
};

enum class Leave { Tab, Backtab, ClickOnAnotherBox };
enum class Away { ContextMenu, MenuOfTheWindow, AnotherWindow };

} // namespace

Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Away)

class tst_TextBox : public QObject
{
    Q_OBJECT

    template<typename T>
    static T *find(QWidget *window, const QString &name)
    {
        auto *control = window->findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }

    // Clicks into the box and types over whatever it held, as a user does.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        // A caret that blinks would make two pictures of a focused box differ.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void a_count_too_wide_for_its_box_shows_its_first_digits_data()
    {
        QTest::addColumn<QString>("spinnerName");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typedFirst"); // empty: nothing typed
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key"); // 0: a click on the lower arrow
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("lower arrow of S1 writes 32767 into t1")
            << "S1" << "t1" << "" << 32766 << 0 << "32767";
        QTest::newRow("lower arrow of SW4 writes 32767 into W3, a box never focused")
            << "SW4" << "W3" << "" << 32766 << 0 << "32767";
        QTest::newRow("End key on a focused S3 writes 32767 into t3")
            << "S3" << "t3" << "" << 0 << int(Qt::Key_End) << "32767";
        QTest::newRow("Up key on a focused SG2 writes 9999 into TG2")
            << "SG2" << "TG2" << "" << 10000 << int(Qt::Key_Up) << "9999";
        QTest::newRow("lower arrow of S8 writes over a long typed text in T8")
            << "S8" << "T8" << "123456789" << 10000 << 0 << "10001";
        // clang-format on
    }
    void a_count_too_wide_for_its_box_shows_its_first_digits()
    {
        QFETCH(QString, spinnerName);
        QFETCH(QString, boxName);
        QFETCH(QString, typedFirst);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QWidget *window = showWindow(QStringLiteral("Mainform"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *spinner = find<QScrollBar>(window, spinnerName);
        auto *box = find<QLineEdit>(window, boxName);
        QVERIFY(spinner && box);
        spinner->setValue(from);
        if (!typedFirst.isEmpty())
            typeInto(box, typedFirst);

        if (key) {
            spinner->setFocus();
            QTRY_VERIFY(spinner->hasFocus());
            QTest::keyClick(spinner, Qt::Key(key));
        } else {
            uitest::ClickArrow(spinner, Arrow::Lower);
        }
        QCOMPARE(box->text(), expected);
        QVERIFY(!box->hasFocus());
        const QImage shown = picture(box);

        const Ends ends = picturesOfBothEnds(box);
        QVERIFY2(ends.start != ends.end, "the box shows the whole text; this row proves nothing");
        QVERIFY2(shown != ends.end, "the box shows the last digits");
        QCOMPARE(shown, ends.start);
    }

    void a_figure_on_the_summary_page_shows_its_first_digits()
    {
        auto &page = ui::show<Form2>();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.setFigure(8, QStringLiteral("33.3333333333333"));
        QLineEdit *box = page.figureBox(8);
        QVERIFY(!box->hasFocus());
        const QImage shown = picture(box);
        const Ends ends = picturesOfBothEnds(box);
        QVERIFY(ends.start != ends.end);
        QCOMPARE(shown, ends.start);
    }

    void typing_follows_the_caret_as_usual()
    {
        QWidget *window = showWindow(QStringLiteral("Mainform"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *t1 = find<QLineEdit>(window, QStringLiteral("t1"));
        QVERIFY(t1);
        const QString typed = QStringLiteral("1234567890");
        // One key at a time, each landing after the last: a box that sent its
        // caret home on every change would hold "0987654321".
        typeInto(t1, typed);
        QCOMPARE(t1->cursorPosition(), typed.size());
        const QImage whileTyping = picture(t1);

        // The view shows the caret and the last digits typed, not the start.
        QTest::keyClick(t1, Qt::Key_Home);
        const QImage atHome = picture(t1);
        QTest::keyClick(t1, Qt::Key_End);
        QCOMPARE(picture(t1), whileTyping);
        QVERIFY2(whileTyping != atHome, "the view does not follow the caret");

        // Editing in the middle stays where the user put the caret.
        QTest::keyClick(t1, Qt::Key_Left);
        QTest::keyClick(t1, Qt::Key_Left);
        QTest::keyClicks(t1, QStringLiteral("x"));
        QCOMPARE(t1->text(), QStringLiteral("12345678x90"));
        QCOMPARE(t1->cursorPosition(), 9);
        // Undo is the user's edit too.
        QTest::keyClick(t1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t1->text(), typed);
        QVERIFY(t1->cursorPosition() > 0);
    }

    void when_the_focus_leaves_the_box_shows_its_start_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("otherBoxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Leave>("leave");
        // clang-format off
        QTest::newRow("Tab from t1") << "Mainform" << "t1" << "t2" << "123456789" << Leave::Tab;
        QTest::newRow("Shift+Tab from W2") << "Mainform" << "W2" << "t1" << "98765" << Leave::Backtab;
        QTest::newRow("click from TG3 into t4") << "Mainform" << "TG3" << "t4" << "12.5 points" << Leave::ClickOnAnotherBox;
        QTest::newRow("Tab from Text8 on the summary page")
            << "Form2" << "Text8" << "Text7" << "typed 33.3333333333333" << Leave::Tab;
        QTest::newRow("click from Text15 into Text1 on the summary page")
            << "Form2" << "Text15" << "Text1" << "typed 66.6666666666667" << Leave::ClickOnAnotherBox;
        // clang-format on
    }
    void when_the_focus_leaves_the_box_shows_its_start()
    {
        QFETCH(QString, window);
        QFETCH(QString, boxName);
        QFETCH(QString, otherBoxName);
        QFETCH(QString, typed);
        QFETCH(Leave, leave);
        QWidget *top = showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        auto *box = find<QLineEdit>(top, boxName);
        auto *other = find<QLineEdit>(top, otherBoxName);
        QVERIFY(box && other);
        typeInto(box, typed);

        switch (leave) {
        case Leave::Tab:
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        case Leave::Backtab:
            QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Leave::ClickOnAnotherBox:
            QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
            break;
        }
        QTRY_VERIFY(!box->hasFocus());
        QCOMPARE(box->text(), typed);
        const QImage shown = picture(box);

        const Ends ends = picturesOfBothEnds(box);
        QVERIFY2(ends.start != ends.end, "the box shows the whole text; this row proves nothing");
        QCOMPARE(shown, ends.start);
    }

    void a_menu_or_another_window_leaves_the_caret_where_it_was_data()
    {
        QTest::addColumn<Away>("away");
        // clang-format off
        QTest::newRow("the box's context menu") << Away::ContextMenu;
        QTest::newRow("a menu of the menu bar") << Away::MenuOfTheWindow;
        QTest::newRow("another window of the program") << Away::AnotherWindow;
        // clang-format on
    }
    void a_menu_or_another_window_leaves_the_caret_where_it_was()
    {
        QFETCH(Away, away);
        auto &mainform = ui::show<Mainform>();
        mainform.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainform));
        auto *t3 = find<QLineEdit>(&mainform, QStringLiteral("t3"));
        QVERIFY(t3);
        typeInto(t3, QStringLiteral("123456789"));
        // The caret in the middle, where the user goes on typing.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(t3, Qt::Key_Left);
        const QImage before = picture(t3);

        switch (away) {
        case Away::ContextMenu: {
            PopupCloser closer;
            // Through the window, as the window system delivers it: only
            // then does Qt turn the right click into a context menu request.
            QTest::mouseClick(mainform.windowHandle(), Qt::RightButton, {},
                              t3->mapTo(&mainform, t3->rect().center()));
            QTRY_COMPARE(closer.seen, QStringLiteral("QMenu"));
            break;
        }
        case Away::MenuOfTheWindow: {
            QMenuBar *bar = mainform.menuBar();
            auto *file = bar->findChild<QMenu *>(QStringLiteral("file"));
            QVERIFY(file);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
            QTRY_VERIFY(file->isVisible());
            QTest::keyClick(file, Qt::Key_Escape);
            QTest::keyClick(bar, Qt::Key_Escape);
            break;
        }
        case Away::AnotherWindow: {
            auto &page = ui::show<Form2>();
            page.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page));
            QVERIFY(!t3->hasFocus());
            mainform.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&mainform));
            break;
        }
        }
        QTRY_VERIFY(t3->hasFocus());
        QCOMPARE(picture(t3), before);
        // The next key lands where the caret was.
        QTest::keyClicks(t3, QStringLiteral("x"));
        QCOMPARE(t3->text(), QStringLiteral("12345x6789"));
    }
};

QTEST_MAIN(tst_TextBox)
#include "tst_textbox.moc"
