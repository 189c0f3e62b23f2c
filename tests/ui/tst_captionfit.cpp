// Every caption of every window must stay readable in its box, in the face
// that really stands in for the one the layout was drawn with: on one line
// unless the box is two lines high, and within the part of the box that lies
// inside the window. Also run at QT_SCALE_FACTOR=2.

#include "uitest.h"

#include "app/frmsplash.h"
#include "tally/mainform.h"
#include "ui/framebox.h"
#include "ui/windowlifetime.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

namespace {

QWidget *clientOf(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->centralWidget();
    return window->findChild<QWidget *>(QStringLiteral("client"));
}

// The part of a control's box that lies inside its window's client area.
QRect visiblePart(QWidget *control, QWidget *client)
{
    const QRect box(control->mapTo(client, QPoint(0, 0)), control->size());
    return box.intersected(client->rect());
}

QWidget *touchWindow(const QString &name)
{
    // Shown, so the client area has its real size below the menu bar.
    if (name == QLatin1String("frmSplash"))
        return &ui::show<frmSplash>();
    return &ui::show<Mainform>();
}

} // namespace

class tst_CaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void substitutes_are_installed_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Carlito";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Comic Sans MS") << "Comic Sans MS" << "Comic Neue";
        QTest::newRow("Rockwell") << "Rockwell" << "Roboto Slab";
    }
    void substitutes_are_installed()
    {
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        QCOMPARE(QFontInfo(QFont(asked, 10)).family(), expected);
    }

    void captions_fit_their_boxes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("frmSplash") << "frmSplash";
        QTest::newRow("Mainform") << "Mainform";
    }
    void captions_fit_their_boxes()
    {
        QFETCH(QString, window);
        QWidget *top = touchWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(top));
        QWidget *client = clientOf(top);
        QVERIFY(client);

        int checked = 0;
        for (QLabel *label : top->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue; // the picture
            const QFontMetrics metrics(label->font());
            const QRect visible = visiblePart(label, client);
            const int lines = label->height() / metrics.lineSpacing();
            const QString what = window + QLatin1Char('.') + label->objectName() + QLatin1String(" \"")
                               + label->text() + QLatin1String("\"");
            QVERIFY2(lines >= 1, qPrintable(what + QLatin1String(": box lower than one line")));
            if (lines == 1) {
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= visible.width(),
                         qPrintable(what + QStringLiteral(": %1 px wide in %2 px")
                                               .arg(metrics.horizontalAdvance(label->text()))
                                               .arg(visible.width())));
            } else {
                const QRect needed = metrics.boundingRect(QRect(0, 0, visible.width(), 10000),
                                                          Qt::TextWordWrap, label->text());
                QVERIFY2(needed.height() <= visible.height(),
                         qPrintable(what + QStringLiteral(": needs %1 px of height, has %2")
                                               .arg(needed.height())
                                               .arg(visible.height())));
            }
            ++checked;
        }
        for (ui::FrameBox *frame : top->findChildren<ui::FrameBox *>()) {
            if (frame->title().isEmpty())
                continue;
            const QRect caption = frame->captionRect();
            const QFontMetrics metrics(frame->font());
            const QRect visible = visiblePart(frame, client).translated(-frame->mapTo(client, QPoint(0, 0)));
            QVERIFY2(visible.contains(caption) && caption.width() >= metrics.horizontalAdvance(frame->title()),
                     qPrintable(QStringLiteral("%1.%2 \"%3\": caption %4 px wide ends at %5, frame ends at %6")
                                    .arg(window, frame->objectName(), frame->title())
                                    .arg(caption.width())
                                    .arg(caption.right())
                                    .arg(visible.right())));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Liberation Sans has Arial's metrics, so the auto-size labels come out
    // at the sizes the layout was drawn with, right edges lined up.
    void auto_size_labels_keep_the_drawn_sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("drawn"); // pixels, in Frame1
        QTest::newRow("Freeware") << "lblVersion" << QRect(394, 244, 71, 19);
        QTest::newRow("Windows95") << "lblPlatform" << QRect(349, 220, 116, 24);
    }
    void auto_size_labels_keep_the_drawn_sizes()
    {
        QFETCH(QString, name);
        QFETCH(QRect, drawn);
        auto *label = ui::touch<frmSplash>().findChild<QLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->geometry().right(), drawn.right());
        QVERIFY2(qAbs(label->width() - drawn.width()) <= 2, qPrintable(QString::number(label->width())));
        QVERIFY2(qAbs(label->height() - drawn.height()) <= 3, qPrintable(QString::number(label->height())));
    }
};

QTEST_MAIN(tst_CaptionFit)
#include "tst_captionfit.moc"
