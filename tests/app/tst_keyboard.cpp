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
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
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

// The titles of the menu bar drawn in the highlight colour, by their
// pixels: most of a lit title's box is filled with it.
QList<int> litTitles(QMenuBar *bar)
{
    const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const qreal scale = picture.devicePixelRatio();
    QList<int> lit;
    const QList<QAction *> titles = bar->actions();
    for (int i = 0; i < titles.size(); ++i) {
        const QRect box = bar->actionGeometry(titles.at(i));
        int filled = 0, all = 0;
        for (int y = int(box.top() * scale); y < int((box.bottom() + 1) * scale); ++y)
            for (int x = int(box.left() * scale); x < int((box.right() + 1) * scale); ++x, ++all)
                filled += picture.pixel(x, y) == highlight;
        if (all > 0 && filled * 2 > all)
            lit << i;
    }
    return lit;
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

    void alt_shows_where_the_keyboard_is_data()
    {
        QTest::addColumn<bool>("onThePage");
        QTest::addColumn<QList<int>>("keys"); // Qt::Key_Alt: pressed and let go alone
        QTest::addColumn<QList<int>>("lit");
        // clang-format off
        QTest::newRow("tally sheet before Alt: nothing lit")     << false << QList<int>{}                                                        << QList<int>{};
        QTest::newRow("tally sheet, Alt: File lit")              << false << QList<int>{Qt::Key_Alt}                                             << QList<int>{0};
        QTest::newRow("tally sheet, Alt, Right: About lit")      << false << QList<int>{Qt::Key_Alt, Qt::Key_Right}                              << QList<int>{1};
        QTest::newRow("tally sheet, Alt, Right, Left: File lit") << false << QList<int>{Qt::Key_Alt, Qt::Key_Right, Qt::Key_Left}                << QList<int>{0};
        QTest::newRow("tally sheet, Right past the end: File")   << false << QList<int>{Qt::Key_Alt, Qt::Key_Right, Qt::Key_Right}               << QList<int>{0};
        QTest::newRow("tally sheet, Alt, Escape: nothing lit")   << false << QList<int>{Qt::Key_Alt, Qt::Key_Escape}                             << QList<int>{};
        QTest::newRow("tally sheet, Alt twice: nothing lit")     << false << QList<int>{Qt::Key_Alt, Qt::Key_Alt}                                << QList<int>{};
        QTest::newRow("tally sheet, Alt after Escape: File lit") << false << QList<int>{Qt::Key_Alt, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Alt} << QList<int>{0};
        QTest::newRow("summary page before Alt: nothing lit")    << true  << QList<int>{}                                                        << QList<int>{};
        QTest::newRow("summary page, Alt: Print lit")            << true  << QList<int>{Qt::Key_Alt}                                             << QList<int>{0};
        QTest::newRow("summary page, Alt, Right: Print lit")     << true  << QList<int>{Qt::Key_Alt, Qt::Key_Right}                              << QList<int>{0};
        QTest::newRow("summary page, Alt, Escape: nothing lit")  << true  << QList<int>{Qt::Key_Alt, Qt::Key_Escape}                             << QList<int>{};
        QTest::newRow("summary page, Alt twice: nothing lit")    << true  << QList<int>{Qt::Key_Alt, Qt::Key_Alt}                                << QList<int>{};
        // clang-format on
    }
    void alt_shows_where_the_keyboard_is()
    {
        QFETCH(bool, onThePage);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, lit);
        QMainWindow *window =
            onThePage ? static_cast<QMainWindow *>(&ui::show<Form2>()) : &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QMenuBar *bar = window->menuBar();
        const QStringList captions = onThePage ? QStringList{"Print"} : QStringList{"File", "About"};
        for (const int key : keys) {
            if (key == Qt::Key_Alt)
                pressAlt(window);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QApplication::processEvents();
        }
        QCOMPARE(litTitles(bar), lit);
        // No menu opened on the way, and the captions stay as they are.
        for (QMenu *menu : bar->findChildren<QMenu *>())
            QVERIFY(!menu->isVisible());
        QStringList shown;
        for (QAction *title : bar->actions())
            shown << title->text();
        QCOMPARE(shown, captions);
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
