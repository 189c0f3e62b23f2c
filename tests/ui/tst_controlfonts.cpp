// Every control shows the face and size its window's table gives it (the
// small dialog face where the table names none), whatever font the desktop's
// platform theme sets for the application or for a class of widgets, at
// start-up or later. Also run under qt6ct and the GTK theme, each with a font
// of its own (tests/support/with-theme.sh).

#include "uitest.h"

#include "app/frmsplash.h"
#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/fonts.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleHints>
#include <QTest>

namespace {

QWidget *showWindow(const QString &name)
{
    if (name == QLatin1String("frmSplash"))
        return &ui::show<frmSplash>();
    if (name == QLatin1String("Form2"))
        return &ui::show<Form2>();
    return &ui::show<Mainform>();
}

// What a desktop's theme does to the fonts, as Qt lets it: a new application
// font, and fonts per widget class (Qt fills these from the theme's label,
// menu, menu bar and message box fonts).
void setFontsAsADesktopThemeWould(const QFont &font)
{
    QApplication::setFont(font);
    for (const char *className : {"QLabel", "QGroupBox", "QLineEdit", "QMenuBar", "QMenu", "QWidget"})
        QApplication::setFont(font, className);
}

} // namespace

class tst_ControlFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        // A caret that blinks would make two pictures of a focused box
        // differ, when a busy machine takes them half a second apart.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void cleanup()
    {
        // Also clears the per-class fonts.
        QApplication::setFont(ui::kDialogFont.toFont());
        QVERIFY(uitest::UnloadEverything());
    }

    void each_control_has_the_face_of_its_table_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family"); // the face the screen shows for the table's
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("bold");
        const auto row = [](const char *window, const QString &control, const char *drawnWith, qreal size,
                            bool bold = false) {
            QTest::addRow("%s %s", window, qPrintable(control))
                << QString::fromLatin1(window) << control << uitest::ShownFace(drawnWith) << size << bold;
        };
        // The tally sheet names no font: the small dialog face everywhere.
        for (const char *name : {"Frame1", "Frame2", "Frame3"})
            row("Mainform", QLatin1String(name), "MS Sans Serif", 8);
        for (int label = 1; label <= 14; ++label)
            row("Mainform", QStringLiteral("Label%1").arg(label), "MS Sans Serif", 8);
        for (const char *name :
             {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "T8", "TG1", "TG2", "TG3", "W1", "W2", "W3"})
            row("Mainform", QLatin1String(name), "MS Sans Serif", 8);
        row("Mainform", QStringLiteral("menu bar"), "MS Sans Serif", 8);
        for (const char *name : {"file", "ab"})
            row("Mainform", QLatin1String(name), "MS Sans Serif", 8);

        row("Form2", QStringLiteral("Label1"), "Rockwell", 27.75);
        row("Form2", QStringLiteral("Label2"), "MS Sans Serif", 18);
        row("Form2", QStringLiteral("Label3"), "MS Sans Serif", 18);
        for (int label = 4; label <= 21; ++label)
            row("Form2", QStringLiteral("Label%1").arg(label), "MS Sans Serif", 9.75);
        for (int box = 1; box <= 17; ++box)
            row("Form2", QStringLiteral("Text%1").arg(box), "MS Sans Serif", 8);
        row("Form2", QStringLiteral("menu bar"), "MS Sans Serif", 8);
        row("Form2", QStringLiteral("Print"), "MS Sans Serif", 8);

        row("frmSplash", QStringLiteral("lblCopyright"), "Comic Sans MS", 18);
        row("frmSplash", QStringLiteral("lblVersion"), "Arial", 12, true);
        row("frmSplash", QStringLiteral("lblPlatform"), "Arial", 15.75, true);
        row("frmSplash", QStringLiteral("lblCompanyProduct"), "Comic Sans MS", 27.75, true);
    }
    void each_control_has_the_face_of_its_table()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, family);
        QFETCH(qreal, pointSize);
        QFETCH(bool, bold);
        QWidget *top = showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        QWidget *widget = control == QLatin1String("menu bar")
                              ? static_cast<QWidget *>(qobject_cast<QMainWindow *>(top)->menuBar())
                              : top->findChild<QWidget *>(control);
        QVERIFY2(widget, qPrintable(control));
        // What the screen shows: the face the font really resolves to.
        const QFontInfo shown(widget->font());
        QCOMPARE(shown.family(), family);
        QCOMPARE(widget->font().pointSizeF(), pointSize);
        QCOMPARE(shown.bold(), bold);
    }

    void a_font_the_desktop_sets_later_changes_nothing_on_screen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("face");
        // clang-format off
        QTest::newRow("frmSplash, serif") << "frmSplash" << "DejaVu Serif";
        QTest::newRow("Mainform, serif") << "Mainform" << "DejaVu Serif";
        QTest::newRow("Mainform, wide sans") << "Mainform" << "DejaVu Sans";
        QTest::newRow("Form2, serif") << "Form2" << "DejaVu Serif";
        // clang-format on
    }
    void a_font_the_desktop_sets_later_changes_nothing_on_screen()
    {
        QFETCH(QString, window);
        QFETCH(QString, face);
        QWidget *top = showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        const QImage before = top->grab().toImage();

        setFontsAsADesktopThemeWould(QFont(face, 14));
        QCoreApplication::processEvents();
        // The desktop's font did reach whatever the program leaves to it.
        QCOMPARE(QFontInfo(QApplication::font()).family(), face);

        const QImage after = top->grab().toImage();
        QCOMPARE(after.size(), before.size());
        QVERIFY2(after == before, "the window looks different in the desktop's font");
    }
};

QTEST_MAIN(tst_ControlFonts)
#include "tst_controlfonts.moc"
