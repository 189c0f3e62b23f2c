#include "ui/controls.h"

#include "ui/framebox.h"
#include "ui/spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <limits>

namespace ui {

QLabel *addLabel(QWidget *container, const char *name, const QString &caption, TwipsRect at,
                 const LabelLook &look)
{
    auto *label = new QLabel(caption, container);
    label->setObjectName(QString::fromLatin1(name));
    if (look.font.family || look.font.pointSize > 0 || look.font.bold)
        label->setFont(look.font.toFont());
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (look.background != QPalette::NoRole) {
        label->setBackgroundRole(look.background);
        label->setAutoFillBackground(true);
    }
    const QRect box = at.toPixels();
    if (look.autoSize) {
        label->resize(label->sizeHint());
        const int left = look.alignment & Qt::AlignRight ? box.right() + 1 - label->width()
                                                         : box.left();
        label->move(left, box.top());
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
    frame->setGeometry(at.toPixels());
    return frame;
}

QLineEdit *addTextBox(QWidget *container, const char *name, const QString &text, TwipsRect at)
{
    auto *box = new QLineEdit(container);
    box->setObjectName(QString::fromLatin1(name));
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

} // namespace ui
