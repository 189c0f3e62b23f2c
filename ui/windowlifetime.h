#pragma once
// The program's windows exist at most once each. The first touch by the code
// creates a window, hidden, with every control at its initial setting;
// unloading destroys it, and the next touch creates it afresh. Closing a
// window with its close box unloads it too.
//
// The program ends when no window of it is loaded any more. That is looked at
// only once the running handler has returned (a queued check), so a handler
// may unload the last window and load another one, as the splash does when it
// hands over to the tally sheet. Qt's quit-on-last-window-closed looks at
// visible windows instead and must stay off.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

class WindowLifetime : public QObject
{
    Q_OBJECT

public:
    static WindowLifetime &instance();

    void adopt(QWidget *window, QPointer<QWidget> *slot);
    void unload(QWidget *window);
    // Unloads every window at once, without waiting for the running handler.
    void endProgramNow();

    QList<QWidget *> loadedWindows() const;

signals:
    // No window is loaded any more (or the program was told to end now).
    void programEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowLifetime();
    void retire(QWidget *window);
    void scheduleEndCheck();
    void checkForEnd();

    QHash<QWidget *, QPointer<QWidget> *> loaded_;
    // Fires once control is back in the event loop, after the handler.
    QTimer endCheck_;
};

namespace detail {
template<class Window>
QPointer<QWidget> &slotOf()
{
    static QPointer<QWidget> slot;
    return slot;
}
} // namespace detail

// The window if it is loaded, else nullptr. Does not create it.
template<class Window>
Window *loaded()
{
    return static_cast<Window *>(detail::slotOf<Window>().data());
}

// The window, created hidden first if it is not loaded.
template<class Window>
Window &touch()
{
    QPointer<QWidget> &slot = detail::slotOf<Window>();
    if (!slot)
        WindowLifetime::instance().adopt(new Window, &slot);
    return *static_cast<Window *>(slot.data());
}

// Makes a window visible, modeless and without an owner, in front and active.
// A window that is already visible keeps its place and size.
void showWindow(QWidget &window);

template<class Window>
Window &show()
{
    Window &window = touch<Window>();
    showWindow(window);
    return window;
}

template<class Window>
void unload()
{
    if (Window *window = loaded<Window>())
        WindowLifetime::instance().unload(window);
}

inline void endProgramNow()
{
    WindowLifetime::instance().endProgramNow();
}

} // namespace ui
