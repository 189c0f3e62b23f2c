#include "summary/form2.h"

#include "summary/pagepicture.h"
#include "summary/printjob.h"
#include "ui/controls.h"
#include "ui/menus.h"
#include "ui/messagebox.h"
#include "ui/programpicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

namespace {

using ui::SystemColour;

constexpr ui::TwipsRect kClientArea{0, 0, 6660, 6060};

constexpr ui::FontSpec kRockwell2775{"Rockwell", 27.75};
constexpr ui::FontSpec kSansSerif18{"MS Sans Serif", 18};
constexpr ui::FontSpec kSansSerif975{"MS Sans Serif", 9.75};
constexpr ui::FontSpec kSansSerif975Unjoined{"MS Sans Serif", 9.75, false, false};

struct PageLabel {
    const char *name;
    const char *caption;
    ui::TwipsRect at;
    ui::FontSpec font;
    SystemColour background;
    bool fitGlyphs = false;
};

// The footer's second line is the maker's rights notice.
// clang-format off
const PageLabel kTitles[] = {
    // name       caption                                        left, top, width, height   font             background                      fit glyphs
    {"Label1",  "Summary Page",                                {1320, 0,    4095, 615},  kRockwell2775,  SystemColour::WindowBackground, true},
    {"Label2",  "Service Game",                                {120,  600,  2535, 375},  kSansSerif18,   SystemColour::TitleBarText,     false},
    {"Label3",  "Ground Strokes",                              {3480, 600,  3495, 495},  kSansSerif18,   SystemColour::TitleBarText,     false},
    {"Label21", "Korvane Dediri Pro\n(C) 2026 Korvane Soft",   {4800, 5520, 2295, 495},  kSansSerif975Unjoined, SystemColour::TitleBarText, false},
};
// clang-format on

constexpr QPoint kLine1From{3000, 600};
constexpr QPoint kLine1To{3000, 6120};

enum class Column { Left, Right };

struct FigureRow {
    const char *box;
    Column column;
    int top;
    const char *label;
    const char *caption;
    int labelWidth, labelHeight;
};

// Box and label of each figure share a top edge; the box is 735 x 285.
// clang-format off
constexpr FigureRow kFigures[] = {
    // box       column         top   label      caption                             label size
    {"Text1",  Column::Left,  1200, "Label4",  "Total # of Serves",               1935, 255},
    {"Text2",  Column::Left,  1680, "Label5",  "Total \"In\" Serves",             1815, 255},
    {"Text3",  Column::Left,  2160, "Label6",  "Percentage \"In\"",               1815, 255},
    {"Text4",  Column::Left,  2640, "Label7",  "Total \"Out\" Serves",            1455, 255},
    {"Text5",  Column::Left,  3120, "Label8",  "Percentage \"Out\"",              1575, 255},
    {"Text6",  Column::Left,  3600, "Label9",  "Double Faults",                   1575, 255},
    {"Text7",  Column::Left,  4080, "Label10", "Total Aces",                      1575, 255},
    {"Text8",  Column::Left,  4560, "Label11", "Percentage of Aces",              1935, 255},
    {"Text9",  Column::Left,  5040, "Label12", "Faults",                          1695, 255},
    {"Text10", Column::Left,  5520, "Label13", "Percentage of Faults",            1935, 255},
    {"Text11", Column::Right, 1200, "Label14", "Total Points Played",             1695, 255},
    {"Text12", Column::Right, 1800, "Label15", "Total Points Won",                1695, 255},
    {"Text13", Column::Right, 2400, "Label16", "Total Points Lost",               1695, 255},
    {"Text14", Column::Right, 3000, "Label17", "Enforced Errors",                 1695, 255},
    {"Text15", Column::Right, 3600, "Label18", "Percentage of Enforced Errors ",  2415, 495},
    {"Text16", Column::Right, 4200, "Label19", "Winners",                         2175, 255},
    {"Text17", Column::Right, 4800, "Label20", "Percentage of Winners    ",       2175, 495},
};
// clang-format on

constexpr int kLeftBoxX = 120, kLeftLabelX = 960;
constexpr int kRightBoxX = 3240, kRightLabelX = 4200;
constexpr int kBoxWidth = 735, kBoxHeight = 285;

// After Text1 the focus runs up the rows, in four blocks.
// clang-format off
constexpr const char *kTabOrder[] = {
    "Text1",  "Text5",  "Text4",  "Text3",  "Text2",  "Text10", "Text9",  "Text8",  "Text7",
    "Text6",  "Text13", "Text12", "Text11", "Text17", "Text16", "Text15", "Text14",
};
// clang-format on

} // namespace

Form2::Form2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(ui::ProgramIcon());

    page_ = ui::addClientArea(this);
    page_->setBackgroundRole(ui::systemColourRole(SystemColour::WindowBackground));
    page_->setAutoFillBackground(true);
    figureBoxes_ = buildPage(page_);
    buildMenus();
    // The focus is in Text1 when the window opens.
    ui::chainTabOrder(page_, kTabOrder);
    ui::sizeClientArea(this, kClientArea);
}

QList<QLineEdit *> Form2::buildPage(QWidget *page)
{
    QList<QLineEdit *> boxes;
    for (const PageLabel &title : kTitles)
        ui::addLabel(page, title.name, QString::fromLatin1(title.caption), title.at,
                     {title.font, Qt::AlignLeft, false, title.background, title.fitGlyphs});
    ui::addLine(page, "Line1", kLine1From, kLine1To);

    for (const FigureRow &row : kFigures) {
        const bool left = row.column == Column::Left;
        const QString caption = QString::fromLatin1(row.caption);
        QLineEdit *box = ui::addTextBox(page, row.box, QString(),
                                        {left ? kLeftBoxX : kRightBoxX, row.top, kBoxWidth, kBoxHeight});
        ui::addLabel(page, row.label, caption,
                     {left ? kLeftLabelX : kRightLabelX, row.top, row.labelWidth, row.labelHeight},
                     {kSansSerif975, Qt::AlignLeft, false, SystemColour::TitleBarText, false});
        box->setAccessibleName(caption);
        boxes.append(box);
    }
    return boxes;
}

std::unique_ptr<QWidget> Form2::paperCopy() const
{
    // Built afresh from the tables and never shown, so nothing of the
    // screen's editing reaches the paper: no caret, no focus frame, no
    // selection standing in for the text. The live page is not touched.
    auto paper = std::make_unique<QWidget>();
    paper->setObjectName(QStringLiteral("paper"));
    paper->setAttribute(Qt::WA_DontShowOnScreen);
    // The page's font before the controls take theirs from it.
    paper->setFont(page_->font());
    paper->setPalette(ui::paperPalette());
    paper->setBackgroundRole(ui::systemColourRole(SystemColour::WindowBackground));
    paper->setAutoFillBackground(true);
    const QList<QLineEdit *> boxes = buildPage(paper.get());
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(figureBoxes_[i]->text());
        // Unfocused, a box shows its text from the start.
        boxes[i]->setCursorPosition(0);
    }
    paper->resize(kClientArea.toPixels().size());
    return paper;
}

void Form2::buildMenus()
{
    QMenu *print = ui::addMenu(menuBar(), "Print", QStringLiteral("Print"));
    ui::addMenuEntry(print, "f", QStringLiteral("Print"), [this] { f_Click(); });
}

QLineEdit *Form2::figureBox(int figure) const
{
    return figureBoxes_.value(figure - 1);
}

void Form2::setFigure(int figure, const QString &text)
{
    QLineEdit *box = figureBox(figure);
    box->setText(text);
    // A text longer than the box shows its first characters, as on paper.
    box->setCursorPosition(0);
}

QString Form2::figureCaption(int figure)
{
    return QString::fromLatin1(kFigures[figure - 1].caption);
}

QWidget *Form2::page() const
{
    return page_;
}

void Form2::f_Click()
{
    const QSize size = kClientArea.toPixels().size();
    const std::unique_ptr<QWidget> paper = paperCopy();
    const PrintOutcome outcome = PrintWhileWindowsWait(RecordPage(*paper, size), size);
    if (!outcome.message.isEmpty())
        ui::ShowMessage(this, outcome.title, outcome.message);
}
