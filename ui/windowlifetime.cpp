#include "ui/windowlifetime.h"

#include <QEvent>
#include <QTimer>

namespace ui {

WindowLifetime::WindowLifetime()
{
    endCheck_.setSingleShot(true);
    endCheck_.setInterval(0);
    connect(&endCheck_, &QTimer::timeout, this, &WindowLifetime::checkForEnd);
}

WindowLifetime &WindowLifetime::instance()
{
    static WindowLifetime lifetime;
    return lifetime;
}

void WindowLifetime::adopt(QWidget *window, QPointer<QWidget> *slot)
{
    *slot = window;
    loaded_.insert(window, slot);
    window->installEventFilter(this);
    // A window destroyed behind our back must not stay counted as loaded.
    connect(window, &QObject::destroyed, this, [this, window] {
        if (QPointer<QWidget> *slot = loaded_.take(window)) {
            *slot = nullptr;
            scheduleEndCheck();
        }
    });
}

void WindowLifetime::unload(QWidget *window)
{
    if (!loaded_.contains(window))
        return;
    retire(window);
    scheduleEndCheck();
}

void WindowLifetime::endProgramNow()
{
    const QList<QWidget *> windows = loaded_.keys();
    for (QWidget *window : windows)
        retire(window);
    // Ended once, here; not again when a check the handler queued comes due.
    endCheck_.stop();
    emit programEnded();
}

QList<QWidget *> WindowLifetime::loadedWindows() const
{
    return loaded_.keys();
}

bool WindowLifetime::eventFilter(QObject *watched, QEvent *event)
{
    // No window of the program can refuse a close: a close request is an
    // unload. Qt's own close handling then finds the window already hidden.
    if (event->type() == QEvent::Close) {
        if (auto *window = qobject_cast<QWidget *>(watched))
            unload(window);
    }
    return QObject::eventFilter(watched, event);
}

void WindowLifetime::retire(QWidget *window)
{
    if (QPointer<QWidget> *slot = loaded_.take(window))
        *slot = nullptr;
    window->removeEventFilter(this);
    // A window's timer dies with it: none may fire between now and the
    // deferred delete.
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();
    window->hide();
    // Deferred, because the window may be the one whose handler is running.
    window->deleteLater();
}

void WindowLifetime::scheduleEndCheck()
{
    if (!endCheck_.isActive())
        endCheck_.start();
}

void WindowLifetime::checkForEnd()
{
    if (loaded_.isEmpty())
        emit programEnded();
}

void showWindow(QWidget &window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace ui
