// Latencies a user feels, on the display the program runs on (a private
// Xvfb in scripts/bench.sh):
//   - a click on a spinner's lower arrow until its box is repainted;
//   - File, View Summary until the summary page is painted: the first time,
//     when Form2 is made and mapped, and again, with the page already open.
// Each is timed from the moment the event reaches the program until the
// event loop has painted the widget and handed the picture to the display.
//
//   bench_latency [RUNS]     prints: <spinner ms> <first View Summary ms> <again ms>
// (medians of RUNS each, 101 by default)

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/programlook.h"
#include "ui/windowlifetime.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Notes the first paint of a watched widget, or of any widget of the window
// named `windowName`; the page does not exist yet when its first View
// Summary starts.
class PaintWatch : public QObject
{
public:
    void watchFor(QWidget *oneWidget, const QString &anyOfWindow = {})
    {
        widget = oneWidget;
        windowName = anyOfWindow;
        painted = false;
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *painting = static_cast<QWidget *>(watched);
            if (painting == widget
                || (!windowName.isEmpty() && painting->window()->objectName() == windowName))
                painted = true;
        }
        return false;
    }

private:
    QWidget *widget = nullptr;
    QString windowName;
};

PaintWatch *watch = nullptr;

// Runs the event loop until the watched paint has happened and the event
// that caused it is done (the painted picture flushed to the display), and
// returns the milliseconds since `clock` started.
double untilPainted(const QElapsedTimer &clock)
{
    while (!watch->painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (clock.elapsed() > 10000) {
            std::fprintf(stderr, "bench_latency: nothing was painted within 10 s\n");
            std::exit(1);
        }
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(4);
    }
}

QPoint lowerArrow(QScrollBar *spinner)
{
    QStyleOptionSlider option;
    option.initFrom(spinner);
    option.orientation = spinner->orientation();
    option.minimum = spinner->minimum();
    option.maximum = spinner->maximum();
    option.sliderPosition = spinner->sliderPosition();
    option.sliderValue = spinner->value();
    option.singleStep = spinner->singleStep();
    option.pageStep = spinner->pageStep();
    return spinner->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, spinner)
        .center();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::ApplyProgramLook();
    PaintWatch paintWatch;
    watch = &paintWatch;
    app.installEventFilter(&paintWatch);

    Mainform &tally = ui::show<Mainform>();
    if (!QTest::qWaitForWindowExposed(&tally)) {
        std::fprintf(stderr, "bench_latency: the tally sheet was never shown\n");
        return 1;
    }
    auto *spinner = tally.findChild<QScrollBar *>(QStringLiteral("S2"));
    auto *box = tally.findChild<QWidget *>(QStringLiteral("t2"));
    auto *viewSummary = tally.findChild<QAction *>(QStringLiteral("sum1"));
    const QPoint arrow = lowerArrow(spinner);
    settle();

    std::vector<double> spinnerMs, firstMs, againMs;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        paintWatch.watchFor(box);
        clock.start();
        QTest::mouseClick(spinner, Qt::LeftButton, {}, arrow);
        spinnerMs.push_back(untilPainted(clock));
        settle();
    }

    // Every count changes between two View Summary, as when a match goes on.
    for (int i = 0; i < 2 * runs; ++i) {
        QTest::mouseClick(spinner, Qt::LeftButton, {}, arrow);
        settle();
        const bool first = !ui::loaded<Form2>();
        paintWatch.watchFor(nullptr, QStringLiteral("Form2"));
        clock.start();
        viewSummary->trigger();
        (first ? firstMs : againMs).push_back(untilPainted(clock));
        settle();
        // Every other one starts from no summary page at all.
        if (!first) {
            ui::unload<Form2>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
        }
    }

    std::printf("%.2f %.2f %.2f\n", median(spinnerMs), median(firstMs), median(againMs));
    ui::WindowLifetime::instance().endProgramNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
