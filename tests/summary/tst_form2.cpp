// The summary page as a window: its layout, captions to the letter, colours,
// the tab order, focus on opening, names for a screen reader, and that
// nothing moves when it is resized.

#include "uitest.h"

#include "summary/form2.h"
#include "ui/korvane.xpm"
#include "ui/windowlifetime.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette dark(QColor(0x3c, 0x3c, 0x3c), QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    return dark;
}

} // namespace

class tst_Form2 : public QObject
{
    Q_OBJECT

    Form2 *page = nullptr;
    QLabel *label(const char *name) { return page->findChild<QLabel *>(QLatin1String(name)); }
    QLineEdit *box(const char *name) { return page->findChild<QLineEdit *>(QLatin1String(name)); }

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void init()
    {
        page = &ui::show<Form2>();
        QVERIFY(QTest::qWaitForWindowExposed(page));
    }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void rows_read_as_drawn_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("boxAt");
        QTest::addColumn<QRect>("labelAt");
        // pixels: twips / 15
        // clang-format off
        QTest::newRow("Text1") << "Text1" << "Label4" << "Total # of Serves" << QRect(8, 80, 49, 19) << QRect(64, 80, 129, 17);
        QTest::newRow("Text2") << "Text2" << "Label5" << "Total \"In\" Serves" << QRect(8, 112, 49, 19) << QRect(64, 112, 121, 17);
        QTest::newRow("Text3") << "Text3" << "Label6" << "Percentage \"In\"" << QRect(8, 144, 49, 19) << QRect(64, 144, 121, 17);
        QTest::newRow("Text4") << "Text4" << "Label7" << "Total \"Out\" Serves" << QRect(8, 176, 49, 19) << QRect(64, 176, 97, 17);
        QTest::newRow("Text5") << "Text5" << "Label8" << "Percentage \"Out\"" << QRect(8, 208, 49, 19) << QRect(64, 208, 105, 17);
        QTest::newRow("Text6") << "Text6" << "Label9" << "Double Faults" << QRect(8, 240, 49, 19) << QRect(64, 240, 105, 17);
        QTest::newRow("Text7") << "Text7" << "Label10" << "Total Aces" << QRect(8, 272, 49, 19) << QRect(64, 272, 105, 17);
        QTest::newRow("Text8") << "Text8" << "Label11" << "Percentage of Aces" << QRect(8, 304, 49, 19) << QRect(64, 304, 129, 17);
        QTest::newRow("Text9") << "Text9" << "Label12" << "Faults" << QRect(8, 336, 49, 19) << QRect(64, 336, 113, 17);
        QTest::newRow("Text10") << "Text10" << "Label13" << "Percentage of Faults" << QRect(8, 368, 49, 19) << QRect(64, 368, 129, 17);
        QTest::newRow("Text11") << "Text11" << "Label14" << "Total Points Played" << QRect(216, 80, 49, 19) << QRect(280, 80, 113, 17);
        QTest::newRow("Text12") << "Text12" << "Label15" << "Total Points Won" << QRect(216, 120, 49, 19) << QRect(280, 120, 113, 17);
        QTest::newRow("Text13") << "Text13" << "Label16" << "Total Points Lost" << QRect(216, 160, 49, 19) << QRect(280, 160, 113, 17);
        QTest::newRow("Text14") << "Text14" << "Label17" << "Enforced Errors" << QRect(216, 200, 49, 19) << QRect(280, 200, 113, 17);
        QTest::newRow("Text15") << "Text15" << "Label18" << "Percentage of Enforced Errors " << QRect(216, 240, 49, 19) << QRect(280, 240, 161, 33);
        QTest::newRow("Text16") << "Text16" << "Label19" << "Winners" << QRect(216, 280, 49, 19) << QRect(280, 280, 145, 17);
        QTest::newRow("Text17") << "Text17" << "Label20" << "Percentage of Winners    " << QRect(216, 320, 49, 19) << QRect(280, 320, 145, 33);
        // clang-format on
    }
    void rows_read_as_drawn()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, labelName);
        QFETCH(QString, caption);
        QFETCH(QRect, boxAt);
        QFETCH(QRect, labelAt);
        QLineEdit *figure = page->findChild<QLineEdit *>(boxName);
        QLabel *name = page->findChild<QLabel *>(labelName);
        QVERIFY(figure && name);
        QCOMPARE(name->text(), caption);
        QCOMPARE(figure->geometry(), boxAt);
        QCOMPARE(name->geometry(), labelAt);
        QVERIFY(figure->text().isEmpty());
        QCOMPARE(figure->accessibleName(), caption);
        QCOMPARE(figure->parentWidget(), page->page());
        const int number = boxName.mid(4).toInt();
        QCOMPARE(page->figureBox(number), figure);
        QCOMPARE(Form2::figureCaption(number), caption);
    }

    void title_headings_line_and_footer()
    {
        QCOMPARE(page->windowTitle(), QStringLiteral("Form2"));
        QCOMPARE(page->page()->size(), QSize(444, 404));
        QCOMPARE(label("Label1")->text(), QStringLiteral("Summary Page"));
        QCOMPARE(label("Label1")->geometry(), QRect(88, 0, 273, 41));
        QCOMPARE(label("Label2")->text(), QStringLiteral("Service Game"));
        QCOMPARE(label("Label2")->geometry(), QRect(8, 40, 169, 25));
        QCOMPARE(label("Label3")->text(), QStringLiteral("Ground Strokes"));
        QCOMPARE(label("Label3")->geometry(), QRect(232, 40, 233, 33));
        QCOMPARE(label("Label21")->geometry(), QRect(320, 368, 153, 33));
        QVERIFY(label("Label21")->text().startsWith(QStringLiteral("Korvane Dediri Pro\n")));
        QWidget *line = page->findChild<QWidget *>(QStringLiteral("Line1"));
        QVERIFY(line);
        QCOMPARE(line->geometry(), QRect(200, 40, 1, 369)); // runs past the bottom, cut off
        QCOMPARE(page->findChildren<QLabel *>().size(), 21);
        QCOMPARE(page->findChildren<QLineEdit *>().size(), 17);
    }

    void the_page_is_white_and_the_labels_do_not_stand_out()
    {
        const QImage image = page->page()->grab().toImage();
        // Window background, title-bar text: both white in the standard scheme.
        QCOMPARE(image.pixelColor(2, 390), page->palette().color(QPalette::Base));
        QCOMPARE(image.pixelColor(label("Label19")->geometry().right() - 2, 290), QColor(Qt::white));
        QCOMPARE(image.pixelColor(200, 300), page->palette().color(QPalette::Text)); // Line1
    }

    void the_title_is_not_cut_off()
    {
        auto *title = label("Label1");
        const QImage image = title->grab().toImage();
        // Ink in the top rows would be a capital cut off; in the bottom rows
        // a cut descender ("y", "g").
        const QColor background = image.pixelColor(0, 0);
        auto rowHasInk = [&](int y) {
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
            return false;
        };
        QVERIFY(!rowHasInk(0));
        QVERIFY(!rowHasInk(image.height() - 1));
        int inkRows = 0;
        for (int y = 0; y < image.height(); ++y)
            inkRows += rowHasInk(y);
        QVERIFY(inkRows > image.height() / 2);
    }

    void tab_walks_the_given_order()
    {
        const QStringList order = {"Text1",  "Text5",  "Text4",  "Text3",  "Text2",  "Text10",
                                   "Text9",  "Text8",  "Text7",  "Text6",  "Text13", "Text12",
                                   "Text11", "Text17", "Text16", "Text15", "Text14", "Text1"};
        page->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                     QStringLiteral("Text1"));
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
        }
    }

    void resizing_moves_no_control()
    {
        const QRect before = box("Text17")->geometry();
        const QSize normal = page->size();
        page->showMaximized();
        // The window system maximizes it when it gets to it.
        QTRY_VERIFY(page->isMaximized() && page->size() != normal);
        QCOMPARE(box("Text17")->geometry(), before);
        page->showNormal();
        page->resize(150, 120);
        QTRY_COMPARE(page->size(), QSize(150, 120));
        QCOMPARE(box("Text17")->geometry(), before);
    }

    void the_print_menu()
    {
        const QList<QAction *> titles = page->menuBar()->actions();
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.at(0)->text(), QStringLiteral("Print"));
        auto *print = page->menuBar()->findChild<QMenu *>(QStringLiteral("Print"));
        QVERIFY(print);
        QCOMPARE(print->actions().size(), 1);
        QCOMPARE(print->actions().at(0)->objectName(), QStringLiteral("f"));
        QCOMPARE(print->actions().at(0)->text(), QStringLiteral("Print"));
        QVERIFY(print->actions().at(0)->shortcut().isEmpty());
    }

    // The window's own icon (not the application's), the program picture
    // pixel for pixel.
    void has_the_program_icon()
    {
        QCOMPARE(uitest::OwnWindowIcon(page), QImage(korvane_xpm).convertToFormat(QImage::Format_ARGB32));
    }

    // The window's colours are the scheme's roles, so the screen follows
    // the scheme, also a change while the page is open; the standard scheme
    // keeps its white page and labels.
    void the_screen_follows_the_colour_scheme_data()
    {
        QTest::addColumn<bool>("darkBeforeOpening");
        QTest::addColumn<bool>("darkWhileShown");
        QTest::addColumn<bool>("lightAgain");
        QTest::newRow("standard scheme") << false << false << false;
        QTest::newRow("dark scheme before the page opens") << true << false << false;
        QTest::newRow("dark scheme set while the page is shown") << false << true << false;
        QTest::newRow("standard scheme again after a dark one") << true << false << true;
    }
    void the_screen_follows_the_colour_scheme()
    {
        QFETCH(bool, darkBeforeOpening);
        QFETCH(bool, darkWhileShown);
        QFETCH(bool, lightAgain);
        const QPalette standard = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(standard); });
        QVERIFY(uitest::UnloadEverything());
        if (darkBeforeOpening)
            QApplication::setPalette(darkPalette());
        page = &ui::show<Form2>();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        if (darkWhileShown)
            QApplication::setPalette(darkPalette());
        if (lightAgain)
            QApplication::setPalette(standard);
        const bool dark = (darkBeforeOpening || darkWhileShown) && !lightAgain;
        const QColor background = dark ? darkPalette().color(QPalette::Base) : QColor(Qt::white);
        // A scheme change reaches the windows through the event loop.
        QTRY_COMPARE(page->page()->palette().color(QPalette::Base), background);

        const QImage image = page->page()->grab().toImage();
        QCOMPARE(image.pixelColor(2, 390), background);
        for (QLabel *label : page->findChildren<QLabel *>()) {
            // A corner of the label's box that its caption leaves free, on
            // the page.
            const QRect box = label->geometry().intersected(page->page()->rect());
            const QPoint corner(box.right() - 1, box.top() + 1);
            if (label->objectName() == QLatin1String("Label1"))
                continue; // its corners lie under the headings
            QVERIFY2(image.pixelColor(corner) == background, qPrintable(label->objectName()));
            // Its text stays readable on it.
            const QColor text = label->palette().color(label->foregroundRole());
            QVERIFY2(qAbs(qGray(text.rgb()) - qGray(background.rgb())) > 128,
                     qPrintable(label->objectName()));
        }
        const QColor line = image.pixelColor(200, 300);
        QVERIFY(qAbs(qGray(line.rgb()) - qGray(background.rgb())) > 128);
    }

    // What Print puts on paper: the same page, light, with the boxes'
    // texts and nothing focused or selected, while the screen keeps its
    // scheme, focus, caret and selection.
    void the_paper_copy_is_light_and_holds_what_the_boxes_hold()
    {
        const QPalette standard = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(standard); });
        QApplication::setPalette(darkPalette());
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QLineEdit *edited = box("Text2");
        edited->setFocus();
        edited->setText(QStringLiteral("abcdef"));
        edited->setSelection(3, 3);
        box("Text9")->setText(QStringLiteral("33.3333333333333"));

        const std::unique_ptr<QWidget> paper = page->paperCopy();
        QVERIFY(!paper->isVisible());
        QCOMPARE(paper->size(), page->page()->size());
        QCOMPARE(paper->palette().color(QPalette::Base), QColor(Qt::white));
        for (QWidget *control : paper->findChildren<QWidget *>()) {
            QCOMPARE(control->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(control->palette().color(QPalette::Text), QColor(Qt::black));
            QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
            QVERIFY(!control->hasFocus());
            auto *original = page->page()->findChild<QWidget *>(control->objectName());
            QVERIFY2(original, qPrintable(control->objectName()));
            QCOMPARE(control->geometry(), original->geometry());
            QCOMPARE(control->backgroundRole(), original->backgroundRole());
        }
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure) {
            auto *copy = paper->findChild<QLineEdit *>(QStringLiteral("Text%1").arg(figure));
            QCOMPARE(copy->text(), page->figureBox(figure)->text());
            QVERIFY(!copy->hasSelectedText());
            QCOMPARE(copy->cursorPosition(), 0);
        }
        // The screen as it was.
        QCOMPARE(QApplication::focusWidget(), edited);
        QCOMPARE(edited->selectedText(), QStringLiteral("def"));
        QCOMPARE(edited->cursorPosition(), 6);
        QTRY_COMPARE(page->page()->palette().color(QPalette::Base), darkPalette().color(QPalette::Base));
    }
};

QTEST_MAIN(tst_Form2)
#include "tst_form2.moc"
