#include "summary/printjob.h"

#include "summary/pageprinter.h"
#include "summary/printproblem.h"
#include "summary/printservice.h"
#include "ui/heldinput.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Whether a step waits on the print service alone: a step that may wait on
// the user (a file name asked for) or on nobody (drawing) has no limit.
bool waitsOnService(PrintStep step)
{
    return step == PrintStep::Asking || step == PrintStep::Starting || step == PrintStep::HandingOver;
}

// Where the windows' thread hears that the job moved on.
class JobWatch : public QObject
{
    Q_OBJECT

public:
    std::function<void()> moved;
    Q_INVOKABLE void jobMoved() { moved(); }
};

// A print under way, between the thread that prints and the windows that
// wait for it.
class Job final : public PrintProgress
{
public:
    bool reached(PrintStep next) override
    {
        const std::lock_guard lock(mutex);
        if (givenUp)
            return false;
        step = next;
        ++steps;
        tellWaiter();
        return true;
    }

    void finish(PrintOutcome result)
    {
        const std::lock_guard lock(mutex);
        outcome = std::move(result);
        over = true;
        tellWaiter();
    }

    std::mutex mutex;
    PrintStep step = PrintStep::Asking;
    int steps = 0; // steps reached so far, to tell one Asking from the next
    bool over = false;
    bool givenUp = false;
    PrintOutcome outcome;
    // Set by the waiting windows' thread while it waits: told of each step
    // and of the end, there.
    JobWatch *watch = nullptr;

private:
    void tellWaiter()
    {
        if (watch)
            QMetaObject::invokeMethod(watch, "jobMoved", Qt::QueuedConnection);
    }
};

PrintOutcome notAnswering(const Job &job)
{
    return {PrintStatus::Failed, QStringLiteral("Print"), NotAnsweringMessage(job.step != PrintStep::Asking)};
}

// A print given up on whose thread still waits for the service.
std::shared_ptr<Job> &stuckJob()
{
    static std::shared_ptr<Job> stuck;
    return stuck;
}

} // namespace

PrintOutcome PrintWhileWindowsWait(const QPicture &page, QSize size)
{
    if (const std::shared_ptr<Job> stuck = stuckJob()) {
        const std::lock_guard lock(stuck->mutex);
        if (!stuck->over)
            return notAnswering(*stuck);
    }
    stuckJob().reset();

    const auto job = std::make_shared<Job>();
    const HeldInput held;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(kPrintServiceAnswerLimit);
    int watchedStep = -1;
    QEventLoop loop;
    // Declared last, so that it goes first, and with it any call still
    // posted to it from the printing thread.
    JobWatch watch;

    // What the windows' thread does whenever the job moves on: the limit
    // runs afresh for each step that waits on the print service.
    watch.moved = [&] {
        const std::lock_guard lock(job->mutex);
        if (job->over) {
            loop.quit();
        } else if (!waitsOnService(job->step)) {
            watchdog.stop();
        } else if (job->steps != watchedStep) {
            watchedStep = job->steps;
            watchdog.start();
        }
    };
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        const std::lock_guard lock(job->mutex);
        // The job may have moved on since: only a step still unanswered
        // ends the wait.
        if (!job->over && job->steps == watchedStep)
            job->givenUp = true;
        if (job->over || job->givenUp)
            loop.quit();
    });
    {
        const std::lock_guard lock(job->mutex);
        job->watch = &watch;
    }

    QPicture copy; // the thread's own, however the caller's is shared
    copy.setData(page.data(), page.size());
    std::thread([job, copy, size] {
        const PrintThreadSetUp setUp;
        job->finish(PrintPage(copy, size, job.get()));
    }).detach();

    // The thread tells of every step it reaches, the first one included.
    loop.exec();

    const std::lock_guard lock(job->mutex);
    job->watch = nullptr;
    if (job->givenUp) {
        stuckJob() = job;
        return notAnswering(*job);
    }
    return job->outcome;
}

#include "printjob.moc"
