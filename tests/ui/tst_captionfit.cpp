// Every caption of every window must stay readable in its box, in the face
// that really stands in for the one the layout was drawn with: on one line
// unless the box is two lines high, and within the part of the box that lies
// inside the window. Also run at QT_SCALE_FACTOR=2.

#include "uitest.h"

#include "ui/faces.h"

#include "app/frmsplash.h"
#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/framebox.h"
#include "ui/glyphfitlabel.h"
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
    if (name == QLatin1String("Form2"))
        return &ui::show<Form2>();
    return &ui::show<Mainform>();
}

} // namespace

class tst_CaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void cleanup() { QVERIFY(uitest::UnloadEverything()); }

    void faces_have_the_metrics_the_layout_is_measured_with_data()
    {
        QTest::addColumn<QString>("drawnWith");
        // clang-format off
        QTest::newRow("MS Sans Serif") << "MS Sans Serif";
        QTest::newRow("Arial") << "Arial";
        QTest::newRow("Comic Sans MS") << "Comic Sans MS";
        QTest::newRow("Rockwell") << "Rockwell";
        // clang-format on
    }
    void faces_have_the_metrics_the_layout_is_measured_with()
    {
        QFETCH(QString, drawnWith);
        const QByteArray face = drawnWith.toLatin1();
        const QFont asked(ui::RequestedFace(face.constData()), 10);
        QCOMPARE(QFontInfo(asked).family(), uitest::ShownFace(face.constData()));
        // The same widths as the face the boxes were measured against, so
        // the fit checked below is the fit a user sees.
        const QString sample = QStringLiteral("2nd Serve Faults, Opponent's Winner: Total \"Out\" Serves");
        QCOMPARE(QFontMetricsF(asked).horizontalAdvance(sample),
                 QFontMetricsF(QFont(uitest::MetricFace(face.constData()), 10)).horizontalAdvance(sample));
    }

    void captions_fit_their_boxes_data()
    {
        QTest::addColumn<QString>("window");
        // clang-format off
        QTest::newRow("frmSplash") << "frmSplash";
        QTest::newRow("Mainform") << "Mainform";
        QTest::newRow("Form2") << "Form2";
        // clang-format on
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
            const bool oneLine =
                !label->text().contains(QLatin1Char('\n')) && label->height() < 2 * metrics.lineSpacing();
            const QString what = window + QLatin1Char('.') + label->objectName() + QLatin1String(" \"")
                                 + label->text() + QLatin1String("\"");
            if (auto *fitted = qobject_cast<ui::GlyphFitLabel *>(label)) {
                // Placed by its letters: those must lie inside the box.
                const QRect ink = fitted->glyphRect().translated(label->mapTo(client, QPoint(0, 0)));
                QVERIFY2(
                    visible.contains(ink),
                    qPrintable(
                        what + QStringLiteral(": letters need %1x%2 px").arg(ink.width()).arg(ink.height())));
                ++checked;
                continue;
            }
            if (oneLine) {
                // Laid out as the label lays it out: a caption even a fraction
                // of a pixel too wide breaks onto a second line that the box
                // cuts off.
                const QRect asOneLine =
                    metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextWordWrap, label->text());
                const QRect inBox =
                    metrics.boundingRect(QRect(0, 0, visible.width(), 1000), Qt::TextWordWrap, label->text());
                QVERIFY2(asOneLine.width() <= visible.width() && inBox.height() == asOneLine.height(),
                         qPrintable(what
                                    + QStringLiteral(": %1 px wide in %2 px")
                                          .arg(QFontMetricsF(label->font()).horizontalAdvance(label->text()))
                                          .arg(visible.width())));
                // A top-aligned line: the letters, not the font's whole line
                // height, must fit ("Service Game" at 18 pt has no descender).
                const QRect ink = metrics.tightBoundingRect(label->text()).translated(0, metrics.ascent());
                QVERIFY2(ink.top() >= 0 && ink.bottom() < visible.height(),
                         qPrintable(what
                                    + QStringLiteral(": letters reach down to %1 px of %2")
                                          .arg(ink.bottom() + 1)
                                          .arg(visible.height())));
            } else {
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, visible.width(), 10000),
                                                           Qt::TextWordWrap, label->text());
                // The last line needs its descent, not the gap below it.
                const int lines = qRound(qreal(wrapped.height() + metrics.leading()) / metrics.lineSpacing());
                const int needed = (lines - 1) * metrics.lineSpacing() + metrics.height();
                QVERIFY2(wrapped.width() <= visible.width() && needed <= visible.height(),
                         qPrintable(what
                                    + QStringLiteral(": %1 lines need %2 px of height, has %3")
                                          .arg(lines)
                                          .arg(needed)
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
            QVERIFY2(
                visible.contains(caption) && caption.width() >= metrics.horizontalAdvance(frame->title()),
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
        // clang-format off
        QTest::newRow("Freeware") << "lblVersion" << QRect(394, 244, 71, 19);
        QTest::newRow("Windows95") << "lblPlatform" << QRect(349, 220, 116, 24);
        // clang-format on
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
