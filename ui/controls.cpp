#include "ui/controls.h"

#include "ui/framebox.h"
#include "ui/glyphfitlabel.h"
#include "ui/spinner.h"
#include "ui/textbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <limits>

namespace ui {

QLabel *addLabel(QWidget *container, const char *name, const QString &caption, TwipsRect at,
                 const LabelLook &look)
{
    QLabel *label = look.fitGlyphs ? new GlyphFitLabel(caption, container) : new QLabel(caption, container);
    label->setObjectName(QString::fromLatin1(name));
    SetControlFont(label, look.font);
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (look.background) {
        // The role, not today's colour: the label follows a change of the
        // colour scheme and the palette its page is given.
        label->setBackgroundRole(systemColourRole(*look.background));
        label->setAutoFillBackground(true);
    }
    const QRect box = at.toPixels();
    if (look.autoSize) {
        label->resize(label->sizeHint());
        const int left = look.alignment & Qt::AlignRight ? box.right() + 1 - label->width() : box.left();
        label->move(left, box.top());
    } else if (look.fitGlyphs) {
        label->setGeometry(box);
    } else {
        // A caption too wide for its box breaks at a space; what does not
        // fit below is cut off by the box.
        label->setWordWrap(true);
        label->setGeometry(box);
    }
    return label;
}

FrameBox *addFrame(QWidget *container, const char *name, const QString &caption, TwipsRect at)
{
    auto *frame = new FrameBox(caption, container);
    frame->setObjectName(QString::fromLatin1(name));
    SetControlFont(frame, kDialogFont);
    frame->setGeometry(at.toPixels());
    return frame;
}

TextBox *addTextBox(QWidget *container, const char *name, const QString &text, TwipsRect at)
{
    auto *box = new TextBox(container);
    box->setObjectName(QString::fromLatin1(name));
    // Whatever is typed must come out of a printed page as typed, so no
    // ligatures (see FontSpec::shaped).
    FontSpec font = kDialogFont;
    font.shaped = false;
    SetControlFont(box, font);
    // No length limit: QLineEdit would otherwise cut a text at 32767.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setText(text);
    box->setGeometry(at.toPixels());
    return box;
}

Spinner *addSpinner(QWidget *container, const char *name, TwipsRect at)
{
    auto *spinner = new Spinner(container);
    spinner->setObjectName(QString::fromLatin1(name));
    spinner->setGeometry(at.toPixels());
    return spinner;
}

QLabel *addImage(QWidget *container, const char *name, const QPixmap &picture, TwipsRect at)
{
    auto *image = new QLabel(container);
    image->setObjectName(QString::fromLatin1(name));
    const QRect box = at.toPixels();
    // Stretched once, pixel by pixel: QLabel's own scaling smooths, which
    // blurs pixel art.
    image->setPixmap(picture.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    image->setGeometry(box);
    return image;
}

namespace {
class Line : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(systemColour(SystemColour::WindowText, palette()));
        if (width() == 1)
            painter.drawLine(0, 0, 0, height() - 1);
        else
            painter.drawLine(0, 0, width() - 1, 0);
    }
};
} // namespace

QWidget *addClientArea(QMainWindow *window)
{
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);
    return client;
}

void sizeClientArea(QMainWindow *window, TwipsRect area)
{
    const QRect pixels = area.toPixels();
    window->resize(pixels.width(), pixels.height() + window->menuBar()->sizeHint().height());
}

void chainTabOrder(QWidget *container, std::span<const char *const> names)
{
    QWidget *previous = nullptr;
    for (const char *name : names) {
        auto *control = container->findChild<QWidget *>(QString::fromLatin1(name));
        Q_ASSERT(control);
        if (previous)
            QWidget::setTabOrder(previous, control);
        else
            control->setFocus();
        previous = control;
    }
}

QWidget *addLine(QWidget *container, const char *name, QPoint fromTwips, QPoint toTwips)
{
    // Only the straight lines the windows use: across or down.
    Q_ASSERT(fromTwips.x() == toTwips.x() || fromTwips.y() == toTwips.y());
    auto *line = new Line(container);
    line->setObjectName(QString::fromLatin1(name));
    const QPoint from(TwipsToPixels(fromTwips.x()), TwipsToPixels(fromTwips.y()));
    const QPoint to(TwipsToPixels(toTwips.x()), TwipsToPixels(toTwips.y()));
    line->setGeometry(QRect(from, to).normalized());
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

} // namespace ui
