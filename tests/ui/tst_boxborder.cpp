// A text box's edge as the eye finds it: under a dark scheme every box of
// the summary page and the tally sheet has an outline that stands out from
// what the box stands on, and only that outline differs from Fusion's
// drawing; under the standard scheme the windows look exactly as Fusion
// draws them.
//
// Run under the GTK theme with a dark preference (KORVANE_TEST_THEME=gtk3),
// or with Windows in dark mode (KORVANE_EXPECT_DARK_SCREEN=1), the dark
// cases use the desktop's own scheme instead of one set here.

#include "uitest.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette dark(QColor(0x3c, 0x3c, 0x3c), QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    return dark;
}

bool desktopIsDark()
{
    return qEnvironmentVariable("KORVANE_TEST_THEME") == QLatin1String("gtk3")
           || qEnvironmentVariableIntValue("KORVANE_EXPECT_DARK_SCREEN") == 1;
}

int luminance(const QColor &colour)
{
    return qGray(colour.rgb());
}

// A line this much brighter or darker than its surroundings is plainly seen.
// Fusion's outline on the standard scheme differs by 68 to 84.
constexpr int kClearDifference = 48;

enum class Scheme { Standard, Dark };

const QStringList &form2Boxes()
{
    static const QStringList names = [] {
        QStringList list;
        for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
            list << QStringLiteral("Text%1").arg(figure);
        return list;
    }();
    return names;
}

const QStringList &mainformBoxes()
{
    static const QStringList names = {
        QStringLiteral("t1"),  QStringLiteral("t2"),  QStringLiteral("t3"),  QStringLiteral("t4"),
        QStringLiteral("t5"),  QStringLiteral("t6"),  QStringLiteral("t7"),  QStringLiteral("T8"),
        QStringLiteral("TG1"), QStringLiteral("TG2"), QStringLiteral("TG3"), QStringLiteral("W1"),
        QStringLiteral("W2"),  QStringLiteral("W3"),
    };
    return names;
}

} // namespace

class tst_BoxBorder : public QObject
{
    Q_OBJECT

    QPalette standard_;

    // Opens the window under the scheme, with no box focused: the focused
    // box has an outline of its own, from the Highlight colour.
    QWidget *openUnder(const QString &window, Scheme scheme)
    {
        if (scheme == Scheme::Dark && !desktopIsDark())
            QApplication::setPalette(darkPalette());
        QWidget *shown = window == QLatin1String("Form2") ? static_cast<QWidget *>(&ui::show<Form2>())
                                                          : static_cast<QWidget *>(&ui::show<Mainform>());
        if (!QTest::qWaitForWindowExposed(shown))
            return nullptr;
        const QColor base = QApplication::palette().color(QPalette::Base);
        if (!QTest::qWaitFor([&] { return shown->palette().color(QPalette::Base) == base; }))
            return nullptr;
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        return shown;
    }

    // The box in the pixels of a grab of its window, which are device
    // pixels when Qt scales the window.
    static QRect boxInWindow(QLineEdit *box)
    {
        const qreal scale = box->devicePixelRatioF();
        const QPoint at = box->mapTo(box->window(), QPoint(0, 0));
        return QRectF(QPointF(at) * scale, QSizeF(box->size()) * scale).toAlignedRect();
    }

    // The pixels of the box's outline: a ring one logical pixel thick, and
    // its rounded corners, whose smoothing reaches two pixels in.
    static bool onOutline(const QRect &box, const QPoint &point, int scale)
    {
        if (!box.contains(point))
            return false;
        if (!box.adjusted(scale, scale, -scale, -scale).contains(point))
            return true;
        const int corner = 3 * scale;
        const bool nearSide = point.x() < box.left() + corner || point.x() > box.right() - corner;
        const bool nearTopOrBottom = point.y() < box.top() + corner || point.y() > box.bottom() - corner;
        return nearSide && nearTopOrBottom;
    }

private slots:
    void initTestCase()
    {
        uitest::PrepareApplication();
        standard_ = QApplication::palette();
        if (desktopIsDark())
            QVERIFY2(luminance(standard_.color(QPalette::Base)) < 100,
                     "the desktop's dark scheme did not arrive");
    }
    void cleanup()
    {
        QApplication::setPalette(standard_);
        QVERIFY(uitest::UnloadEverything());
    }

    void every_box_edge_stands_out_under_a_dark_scheme_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("boxName");
        for (const QString &name : form2Boxes())
            QTest::addRow("Form2 %s", qPrintable(name)) << QStringLiteral("Form2") << name;
        for (const QString &name : mainformBoxes())
            QTest::addRow("Mainform %s", qPrintable(name)) << QStringLiteral("Mainform") << name;
    }
    void every_box_edge_stands_out_under_a_dark_scheme()
    {
        QFETCH(QString, window);
        QFETCH(QString, boxName);
        QWidget *shown = openUnder(window, Scheme::Dark);
        QVERIFY(shown);
        auto *box = shown->findChild<QLineEdit *>(boxName);
        QVERIFY(box);
        QVERIFY(!box->hasFocus());
        const QRect at = boxInWindow(box);
        const QImage image = shown->grab().toImage();

        // The middle of each edge, and the pixel just beyond it.
        struct Edge {
            const char *name;
            QPoint outline;
            QPoint beyond;
        };
        const QPoint middle = at.center();
        const Edge edges[] = {
            {"top", {middle.x(), at.top()}, {middle.x(), at.top() - 1}},
            {"bottom", {middle.x(), at.bottom()}, {middle.x(), at.bottom() + 1}},
            {"left", {at.left(), middle.y()}, {at.left() - 1, middle.y()}},
            {"right", {at.right(), middle.y()}, {at.right() + 1, middle.y()}},
        };
        for (const Edge &edge : edges) {
            const QColor outline = image.pixelColor(edge.outline);
            const QColor beyond = image.pixelColor(edge.beyond);
            QVERIFY2(qAbs(luminance(outline) - luminance(beyond)) >= kClearDifference,
                     qPrintable(QStringLiteral("%1 edge %2 on %3")
                                    .arg(QLatin1String(edge.name), outline.name(), beyond.name())));
        }
    }

    // The windows drawn again with plain Fusion for their boxes: under the
    // standard scheme not a pixel differs; under a dark one only the pixels
    // of a box's outline do: its outermost ring, and the pixel inside each
    // rounded corner that the corner's smoothing touches.
    void only_the_outline_differs_from_fusion_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("dark");
        QTest::newRow("Form2 standard scheme") << QStringLiteral("Form2") << false;
        QTest::newRow("Mainform standard scheme") << QStringLiteral("Mainform") << false;
        QTest::newRow("Form2 dark scheme") << QStringLiteral("Form2") << true;
        QTest::newRow("Mainform dark scheme") << QStringLiteral("Mainform") << true;
    }
    void only_the_outline_differs_from_fusion()
    {
        QFETCH(QString, window);
        QFETCH(bool, dark);
        const Scheme scheme = dark ? Scheme::Dark : Scheme::Standard;
        if (scheme == Scheme::Standard && desktopIsDark())
            QSKIP("the desktop's scheme is dark");
        QWidget *shown = openUnder(window, scheme);
        QVERIFY(shown);
        const QList<QLineEdit *> boxes = shown->findChildren<QLineEdit *>();
        QVERIFY(!boxes.isEmpty());
        const QImage ours = shown->grab().toImage();

        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        const auto restore = qScopeGuard([&] {
            for (QLineEdit *box : boxes)
                box->setStyle(nullptr);
        });
        for (QLineEdit *box : boxes)
            box->setStyle(fusion.get());
        const QImage plain = shown->grab().toImage();
        QCOMPARE(plain.size(), ours.size());

        if (scheme == Scheme::Standard) {
            QCOMPARE(ours, plain);
            return;
        }
        int changed = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                if (ours.pixel(x, y) == plain.pixel(x, y))
                    continue;
                ++changed;
                const QPoint point(x, y);
                const bool onAnOutline = std::any_of(boxes.begin(), boxes.end(), [&](QLineEdit *box) {
                    return onOutline(boxInWindow(box), point, qRound(box->devicePixelRatioF()));
                });
                QVERIFY2(onAnOutline, qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
            }
        }
        QVERIFY(changed > 0);
    }
};

QTEST_MAIN(tst_BoxBorder)
#include "tst_boxborder.moc"
