#include "tally/mainform.h"

#include "app/aboutbox.h"
#include "app/exitcommand.h"
#include "summary/viewsummary.h"
#include "tally/counters.h"
#include "ui/controls.h"
#include "ui/menus.h"
#include "ui/programpicture.h"
#include "ui/spinner.h"
#include "ui/twips.h"

#include "ui/framebox.h"
#include <QLineEdit>
#include <QMenuBar>

#include <array>
#include <iterator>

namespace {

using tally::CounterFrame;

constexpr ui::TwipsRect kClientArea{0, 0, 6945, 4575};

struct Frame {
    CounterFrame which;
    const char *name;
    const char *caption;
    ui::TwipsRect at;
};

// clang-format off
constexpr Frame kFrames[] = {
    // which                     name      caption                                    left, top, width, height
    {CounterFrame::Serve,      "Frame1", "Service Game",                           {120,  720,  2655, 3255}},
    {CounterFrame::PointsLost, "Frame2", "Points Lost      (not including serve)", {3600, 720,  3015, 1335}},
    {CounterFrame::PointsWon,  "Frame3", "Points Won      (not including serve)",  {3600, 2760, 3015, 1335}},
};
// clang-format on

// Left edges, in window twips, of a row's spinner and text box.
constexpr int kServeSpinnerLeft = 120;
constexpr int kOtherSpinnerLeft = 3720;
constexpr int kBoxOffset = 240;
constexpr int kSpinnerSize = 255;
constexpr int kBoxWidth = 375;
constexpr int kBoxHeight = 285;

// Tab walks the rows out of order: row 4 comes after row 7, and in some
// rows the spinner comes before its box.
// clang-format off
constexpr const char *kTabOrder[] = {
    "t1",  "S1",  "t2",  "S2",  "t3",  "S3",  "t5",  "S5",  "t6",  "S6",
    "S7",  "t7",  "S4",  "t4",  "S8",  "T8",  "SG1", "TG1", "SG2", "TG2",
    "SG3", "TG3", "W1",  "SW1", "W2",  "SW3", "W3",  "SW4",
};
// clang-format on

} // namespace

Mainform::Mainform()
{
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Korvane"));
    setWindowIcon(ui::ProgramIcon());

    QWidget *client = ui::addClientArea(this);
    buildCounters(client);
    buildMenus();
    // The focus starts in t1.
    ui::chainTabOrder(client, kTabOrder);
    ui::sizeClientArea(this, kClientArea);
}

void Mainform::buildCounters(QWidget *client)
{
    std::array<ui::FrameBox *, std::size(kFrames)> frames{};
    for (const Frame &frame : kFrames)
        frames[static_cast<int>(frame.which)] =
            ui::addFrame(client, frame.name, QString::fromLatin1(frame.caption), frame.at);

    for (const tally::Counter &row : tally::kCounters) {
        const Frame &frameRow = kFrames[static_cast<int>(row.frame)];
        ui::FrameBox *frame = frames[static_cast<int>(row.frame)];
        const QString caption = QString::fromLatin1(row.caption);
        const int spinnerLeft = row.frame == CounterFrame::Serve ? kServeSpinnerLeft : kOtherSpinnerLeft;

        // S1 and t1 live inside Frame1; every other spinner and box lies on
        // the window over its frame, drawn in front of it.
        const bool insideFrame = &row == &tally::kCounters.front();
        QWidget *container = insideFrame ? static_cast<QWidget *>(frame) : client;
        const int dx = insideFrame ? frameRow.at.left : 0;
        const int dy = insideFrame ? frameRow.at.top : 0;

        ui::Spinner *spinner = ui::addSpinner(container, row.spinner,
                                              {spinnerLeft - dx, row.top - dy, kSpinnerSize, kSpinnerSize});
        QLineEdit *box = ui::addTextBox(container, row.box, QString::fromLatin1(row.initialText),
                                        {spinnerLeft + kBoxOffset - dx, row.top - dy, kBoxWidth, kBoxHeight});
        ui::addLabel(frame, row.label, caption,
                     {row.labelLeft, row.labelTop, row.labelWidth, row.labelHeight});

        // A screen reader says the row's caption, not "scroll bar".
        spinner->setAccessibleName(caption);
        box->setAccessibleName(caption);

        // S1_Change ... SW4_Change: every spinner writes only its own row's box.
        connect(spinner, &QScrollBar::valueChanged, box,
                [box](int value) { box->setText(QString::number(value)); });
        counterBoxes_.append(box);
    }
}

void Mainform::buildMenus()
{
    QMenu *file = ui::addMenu(menuBar(), "file", QStringLiteral("File"));
    ui::addMenuEntry(file, "sum1", QStringLiteral("View Summary"), sum1_Click);
    ui::addMenuEntry(file, "Exit", QStringLiteral("Exit"), Exit_Click);
    QMenu *about = ui::addMenu(menuBar(), "ab", QStringLiteral("About"));
    ui::addMenuEntry(about, "abst", QStringLiteral("About Korvane"), abst_Click);
}

QStringList Mainform::counterTexts() const
{
    QStringList texts;
    for (const QLineEdit *box : counterBoxes_)
        texts.append(box->text());
    return texts;
}
