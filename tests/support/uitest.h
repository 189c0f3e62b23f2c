#pragma once
// What the widget tests share: doing things the way a user does them
// (clicking a spinner's arrow where the style draws it, choosing a menu
// entry with the mouse, answering the real message box) and a watchdog that
// fails a test on a message box nobody expected, instead of hanging.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include <functional>

class Form2;
class QImage;
class QMainWindow;
class QScrollBar;
class QWidget;

namespace uitest {

// Fusion, the substituted fonts, the icon; and no quitting on the last
// visible window, as in the program.
void PrepareApplication();

// The face a control drawn with `face` ("MS Sans Serif") shows on screen
// here: on Linux the Debian face that stands in for it ("Carlito"); on
// Windows the face the program gets from Windows ("Microsoft Sans Serif"),
// which the tests' Wine desktop maps onto a Debian face.
QString ShownFace(const char *face);
// The Debian face whose widths the screen shows for `face`.
QString MetricFace(const char *face);

// How long a test waits for the window system to do what it was asked
// (activate a window, move the focus): moments on a quiet machine, many
// seconds under Wine beside other builds. Only a fault runs out of it.
inline constexpr int kWindowSystemWaitMs = 60000;

enum class Arrow { Upper, Lower };
// Where the style draws a part of a spinner (an arrow: SC_ScrollBarSubLine,
// SC_ScrollBarAddLine).
QRect SpinnerPart(QScrollBar *spinner, QStyle::SubControl part);
// The centre of the arrow as the style draws it.
QPoint ArrowCentre(QScrollBar *spinner, Arrow arrow);
// A click there.
void ClickArrow(QScrollBar *spinner, Arrow arrow, int times = 1);

// Opens a menu of the window's menu bar by clicking its title, then clicks
// the entry. Returns once the entry's handler has returned, so an entry that
// opens a modal box needs a MessageBoxAnswerer set up first.
void ChooseMenuEntry(QMainWindow *window, const QString &menuName, const QString &entryName);

// Unloads every window still loaded and waits until they are destroyed.
bool UnloadEverything();

// A summary page to print, as a user makes one: the tally sheet shown, 3
// typed into t2, File, View Summary, and "typed" in the ninth box. Null
// when no summary page came up.
Form2 *ShowSummaryToPrint();

// The window's own 32 pixel icon. A window that sets none would show the
// application's icon instead (QWidget::windowIcon() falls back to it), so it
// is looked at with a stranger's picture set as the application icon, and a
// window without an icon of its own gives a null image.
QImage OwnWindowIcon(QWidget *window);

// What a modal message box showed when it was answered.
struct SeenMessage {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    bool hasIcon = false;
    bool applicationModal = false;
    // Whatever the test wanted to look at while the box was up.
    QString noteWhileOpen;
};

// Answers modal message boxes as they come, by pressing Enter in them, and
// keeps what each one showed. `whileOpen` runs while a box is up, before it
// is answered.
class MessageBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit MessageBoxAnswerer(std::function<QString()> whileOpen = {});
    QList<SeenMessage> seen;

private:
    void poll();
    QTimer timer_;
    std::function<QString()> whileOpen_;
};

// Fails the running test on a modal box it did not expect, and closes the
// box so the test does not hang.
class UnexpectedModalWatchdog : public QObject
{
    Q_OBJECT

public:
    UnexpectedModalWatchdog();
    QStringList seen;

private:
    void poll();
    QTimer timer_;
    QPointer<QWidget> lastSeen_;
};

// Sees every event the application delivers, as it is delivered, for as
// long as it lives; the events go on to their receivers unchanged. For
// taking the moment something happens, which a poll would see late.
class EventWatcher : public QObject
{
public:
    explicit EventWatcher(std::function<void(QObject *, QEvent *)> seen);
    ~EventWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QObject *, QEvent *)> seen_;
};

} // namespace uitest
