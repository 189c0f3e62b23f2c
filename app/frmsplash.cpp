#include "app/frmsplash.h"

#include "tally/mainform.h"
#include "ui/controls.h"
#include "ui/framebox.h"
#include "ui/programpicture.h"
#include "ui/windowlifetime.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

constexpr ui::TwipsRect kClientArea{0, 0, 7380, 4245};
constexpr int kTickMilliseconds = 2500;

// The fixed dialog frame drawn around the client area, in pixels.
constexpr int kDialogFrameWidth = 3;

constexpr ui::FontSpec kComicSans18{"Comic Sans MS", 18};
constexpr ui::FontSpec kComicSans2775Bold{"Comic Sans MS", 27.75, true};
constexpr ui::FontSpec kArial12Bold{"Arial", 12, true};
constexpr ui::FontSpec kArial1575Bold{"Arial", 15.75, true};

struct SplashLabel {
    const char *name;
    ui::TwipsRect at; // in Frame1
    const char *caption;
    ui::LabelLook look;
};

// clang-format off
const SplashLabel kLabels[] = {
    // name                 left, top, width, height   caption                        font                 alignment       auto-size
    {"lblCopyright",      {1560, 1080, 4815, 495},  "Programmed by: Korvane Soft", {kComicSans18,       Qt::AlignLeft,  false, {}, false}},
    {"lblVersion",        {5910, 3660, 1065, 285},  "Freeware",                    {kArial12Bold,       Qt::AlignRight, true,  {}, false}},
    {"lblPlatform",       {5235, 3300, 1740, 360},  "Windows95",                   {kArial1575Bold,     Qt::AlignRight, true,  {}, false}},
    {"lblCompanyProduct", {840,  240,  5790, 765},  "Korvane Dediri Pro",          {kComicSans2775Bold, Qt::AlignLeft,  true,  {}, false}},
};
// clang-format on

constexpr ui::TwipsRect kFrame1{120, 120, 7080, 4050};
constexpr ui::TwipsRect kLogo{3120, 2040, 1335, 1185}; // in Frame1

} // namespace

frmSplash::frmSplash()
    : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // No title bar, so the window draws its own dialog frame.
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setContentsMargins(kDialogFrameWidth - frameWidth(), kDialogFrameWidth - frameWidth(),
                       kDialogFrameWidth - frameWidth(), kDialogFrameWidth - frameWidth());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(kClientArea.toPixels().translated(kDialogFrameWidth, kDialogFrameWidth));
    setFixedSize(client->width() + 2 * kDialogFrameWidth, client->height() + 2 * kDialogFrameWidth);

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the splash stays 2.5 s.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kTickMilliseconds);
    connect(timer, &QTimer::timeout, this, &Timer1_Timer);
    timer->start();

    QWidget *frame = ui::addFrame(client, "Frame1", QString(), kFrame1);
    ui::addImage(frame, "imgLogo", ui::ProgramPicture(), kLogo);
    for (const SplashLabel &label : kLabels)
        ui::addLabel(frame, label.name, QString::fromLatin1(label.caption), label.at, label.look);

    // Centred on the screen when shown.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void Timer1_Timer()
{
    ui::unload<frmSplash>();
    ui::show<Mainform>();
}
