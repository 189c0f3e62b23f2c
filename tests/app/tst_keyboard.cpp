// Everything without a mouse, as a keyboard or screen-reader user meets it:
// every spinner and box names its row's caption through the accessibility
// interface, the menus open with Alt and the arrow keys, and the message
// boxes close with Enter.

#include "uitest.h"

#include "summary/form2.h"
#include "tally/counters.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

QAccessible::Role accessibleRole(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// Alt alone, pressed and let go, puts the menu bar under the keyboard.
void pressAlt(QWidget *window)
{
    QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
}

} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        // A print service nobody runs: whatever this test prints goes nowhere.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void spinners_and_boxes_say_their_captions()
    {
        Mainform &tally = ui::show<Mainform>();
        for (const tally::Counter &row : tally::kCounters) {
            auto *spinner = tally.findChild<QScrollBar *>(QLatin1String(row.spinner));
            auto *box = tally.findChild<QLineEdit *>(QLatin1String(row.box));
            QCOMPARE(accessibleName(spinner), QLatin1String(row.caption));
            QCOMPARE(accessibleName(box), QLatin1String(row.caption));
            QCOMPARE(accessibleRole(spinner), QAccessible::ScrollBar);
            QCOMPARE(accessibleRole(box), QAccessible::EditableText);
        }
        Form2 &page = ui::show<Form2>();
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            QCOMPARE(accessibleName(page.figureBox(figure)), Form2::figureCaption(figure));
    }

    void view_summary_and_the_warning_by_keyboard()
    {
        Mainform &tally = ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(&tally));
        uitest::MessageBoxAnswerer answerer; // answers with Enter
        pressAlt(&tally);
        QTRY_VERIFY(tally.menuBar()->activeAction());
        QCOMPARE(tally.menuBar()->activeAction()->text(), QStringLiteral("File"));
        QTest::keyClick(tally.menuBar(), Qt::Key_Down); // opens File
        auto *file = tally.menuBar()->findChild<QMenu *>(QStringLiteral("file"));
        QTRY_VERIFY(file->isVisible());
        // Opened from the keyboard, the first entry is already the active one.
        QCOMPARE(file->activeAction()->objectName(), QStringLiteral("sum1"));
        QTest::keyClick(file, Qt::Key_Return); // all counts are 0: the warning
        QTRY_VERIFY(ui::loaded<Form2>() && ui::loaded<Form2>()->isVisible());
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.front().title, QStringLiteral("Error"));
    }

    void about_and_print_by_keyboard()
    {
        Mainform &tally = ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(&tally));
        uitest::MessageBoxAnswerer answerer;
        pressAlt(&tally);
        QTRY_VERIFY(tally.menuBar()->activeAction());
        QTest::keyClick(tally.menuBar(), Qt::Key_Right); // About
        QTest::keyClick(tally.menuBar(), Qt::Key_Down);
        auto *about = tally.menuBar()->findChild<QMenu *>(QStringLiteral("ab"));
        QTRY_VERIFY(about->isVisible());
        QCOMPARE(about->activeAction()->objectName(), QStringLiteral("abst"));
        QTest::keyClick(about, Qt::Key_Return);
        QTRY_COMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.back().title, QStringLiteral("About Korvane"));

        Form2 &page = ui::show<Form2>();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        pressAlt(&page);
        QTRY_VERIFY(page.menuBar()->activeAction());
        QTest::keyClick(page.menuBar(), Qt::Key_Down);
        auto *print = page.menuBar()->findChild<QMenu *>(QStringLiteral("Print"));
        QTRY_VERIFY(print->isVisible());
        QCOMPARE(print->activeAction()->objectName(), QStringLiteral("f"));
        QTest::keyClick(print, Qt::Key_Return); // no service: the message says so
        QTRY_COMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.back().title, QStringLiteral("Print"));
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
