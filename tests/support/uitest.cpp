#include "uitest.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/faces.h"

#include "ui/fonts.h"
#include "ui/programlook.h"
#include "ui/windowlifetime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace uitest {

namespace {
// Under tests/support/with-theme.sh the run is only worth something if the
// desktop theme really was loaded and really replaced the program's font.
void VerifyDesktopTheme()
{
    const QString family = qEnvironmentVariable("KORVANE_TEST_THEME_FONT");
    if (family.isEmpty())
        return;
    const QString theme = qEnvironmentVariable("KORVANE_TEST_THEME");
    // qt6ct applies its settings from the event loop, after the program's.
    QCoreApplication::processEvents();
    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // "*": whatever the theme falls back on, as long as it is the theme's.
    QVERIFY2(family == QLatin1String("*") || systemFamily == family,
             qPrintable(QStringLiteral("theme %1 not in effect: system font %2, expected %3")
                            .arg(theme, systemFamily, family)));
    if (qEnvironmentVariableIntValue("KORVANE_TEST_THEME_APP_FONT") == 1) {
        const QString appFamily = QApplication::font().family();
        QVERIFY2(
            appFamily == systemFamily && appFamily != ui::kDialogFont.toFont().family(),
            qPrintable(
                QStringLiteral("theme %1 did not replace the application font: %2").arg(theme, appFamily)));
    }
}
} // namespace

namespace {

struct Face {
    const char *drawnWith;
    const char *debianFace; // what stands in on Linux
    const char *shownOnWindows;
    const char *windowsMetrics; // the Debian face the tests' Wine desktop maps it onto
};

// Rockwell comes with Office, not with Windows, and the tests' Wine desktop
// has none: the program falls back on Times New Roman there.
// clang-format off
constexpr Face kFaces[] = {
    {"MS Sans Serif", "Carlito",         "Microsoft Sans Serif", "Carlito"},
    {"Arial",         "Liberation Sans", "Arial",                "Liberation Sans"},
    {"Comic Sans MS", "Comic Neue",      "Comic Sans MS",        "Comic Neue"},
    {"Rockwell",      "Roboto Slab",     "Times New Roman",      "Liberation Serif"},
};
// clang-format on

const Face *known(const char *face)
{
    for (const Face &entry : kFaces) {
        if (qstrcmp(entry.drawnWith, face) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString MetricFace(const char *face)
{
    const Face *entry = known(face);
#ifdef Q_OS_WIN
    return QString::fromLatin1(entry ? entry->windowsMetrics : face);
#else
    return QString::fromLatin1(entry ? entry->debianFace : face);
#endif
}

QString ShownFace(const char *face)
{
    const Face *entry = known(face);
#ifdef Q_OS_WIN
    return QString::fromLatin1(entry ? entry->shownOnWindows : face);
#else
    return QString::fromLatin1(entry ? entry->debianFace : face);
#endif
}

void PrepareApplication()
{
    QApplication::setQuitOnLastWindowClosed(false);
    ui::ApplyProgramLook();
    VerifyDesktopTheme();
}

QRect SpinnerPart(QScrollBar *spinner, QStyle::SubControl part)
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
    option.upsideDown = spinner->invertedAppearance();
    return spinner->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, spinner);
}

QPoint ArrowCentre(QScrollBar *spinner, Arrow arrow)
{
    return SpinnerPart(spinner,
                       arrow == Arrow::Lower ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine)
        .center();
}

void ClickArrow(QScrollBar *spinner, Arrow arrow, int times)
{
    const QPoint centre = ArrowCentre(spinner, arrow);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(spinner, Qt::LeftButton, {}, centre);
}

void ChooseMenuEntry(QMainWindow *window, const QString &menuName, const QString &entryName)
{
    QMenuBar *bar = window->menuBar();
    auto *menu = bar->findChild<QMenu *>(menuName);
    QVERIFY2(menu, qPrintable(QStringLiteral("no menu ") + menuName));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY2(menu->isVisible(), qPrintable(menuName + QStringLiteral(" did not open")));
    QAction *entry = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == entryName)
            entry = action;
    QVERIFY2(entry, qPrintable(QStringLiteral("no entry ") + entryName));
    // The click returns once the entry's handler has.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

QImage OwnWindowIcon(QWidget *window)
{
    const QIcon programIcon = QApplication::windowIcon();
    QPixmap stranger(32, 32);
    stranger.fill(Qt::magenta);
    QApplication::setWindowIcon(QIcon(stranger));
    const QImage shown = window->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    QApplication::setWindowIcon(programIcon);
    return window->testAttribute(Qt::WA_SetWindowIcon) ? shown : QImage();
}

Form2 *ShowSummaryToPrint()
{
    Mainform &tally = ui::show<Mainform>();
    QLineEdit *t2 = tally.findChild<QLineEdit *>(QStringLiteral("t2"));
    t2->selectAll();
    QTest::keyClicks(t2, QStringLiteral("3"));
    ChooseMenuEntry(&tally, QStringLiteral("file"), QStringLiteral("sum1"));
    Form2 *page = ui::loaded<Form2>();
    if (page)
        page->figureBox(9)->setText(QStringLiteral("typed"));
    return page;
}

bool UnloadEverything()
{
    auto &lifetime = ui::WindowLifetime::instance();
    for (QWidget *window : lifetime.loadedWindows())
        lifetime.unload(window);
    // Let the queued end-of-program check and the deferred deletes run.
    QTest::qWait(1);
    return QTest::qWaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QApplication::topLevelWidgets().isEmpty();
    });
}

MessageBoxAnswerer::MessageBoxAnswerer(std::function<QString()> whileOpen)
    : whileOpen_(std::move(whileOpen))
{
    connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
    timer_.start(20);
}

void MessageBoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenMessage message;
    message.title = box->windowTitle();
    message.text = box->text();
    for (QAbstractButton *button : box->buttons())
        message.buttons.append(button->text());
    if (QPushButton *button = box->defaultButton())
        message.defaultButton = button->text();
    message.hasIcon = box->icon() != QMessageBox::NoIcon || !box->iconPixmap().isNull();
    message.applicationModal = box->windowModality() == Qt::ApplicationModal;
    if (whileOpen_)
        message.noteWhileOpen = whileOpen_();
    seen.append(message);
    // Enter presses the default button, as a user's Enter would.
    QTest::keyClick(box, Qt::Key_Return);
}

UnexpectedModalWatchdog::UnexpectedModalWatchdog()
{
    connect(&timer_, &QTimer::timeout, this, &UnexpectedModalWatchdog::poll);
    timer_.start(200);
}

void UnexpectedModalWatchdog::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Give an answerer the first chance; only a box still up on the next
    // round is unexpected.
    if (lastSeen_ != modal) {
        lastSeen_ = modal;
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    seen.append(modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString()));
    modal->close();
}

EventWatcher::EventWatcher(std::function<void(QObject *, QEvent *)> seen)
    : seen_(std::move(seen))
{
    QCoreApplication::instance()->installEventFilter(this);
}

EventWatcher::~EventWatcher()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool EventWatcher::eventFilter(QObject *watched, QEvent *event)
{
    seen_(watched, event);
    return false;
}

} // namespace uitest
