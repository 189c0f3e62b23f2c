#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>

namespace ui {

namespace {

struct TextRange {
    int start = 0;
    int length = 0;
};

// A web address runs from its scheme to the next blank.
QList<TextRange> webAddresses(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("https?://\\S+"));
    QList<TextRange> found;
    for (auto match = address.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        found.append({int(next.capturedStart()), int(next.capturedLength())});
    }
    return found;
}

// Laid out as a word-wrapping plain-text label lays it out.
bool splitsAnAddress(const QString &text, const QList<TextRange> &addresses, const QFont &font, int width)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    for (const TextRange &address : addresses) {
        const int first = layout.lineForTextPosition(address.start).lineNumber();
        const int last = layout.lineForTextPosition(address.start + address.length - 1).lineNumber();
        if (first != last)
            return true;
    }
    return false;
}

// The text width of a label: inside its contents margins, its margin and its
// indent.
int textWidthOf(const QLabel &label)
{
    int width = label.contentsRect().width() - 2 * label.margin();
    if (label.indent() > 0 && (label.alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        width -= label.indent();
    return width;
}

class MessageBox : public QMessageBox
{
public:
    MessageBox(const QString &title, const QString &text, QWidget *over)
        : QMessageBox(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, over)
    {
        // The box would guess rich text, so a count typed as "<b>5</b>" would
        // show as a bold 5 and "&lt;" as "<". Every text here is plain.
        setTextFormat(Qt::PlainText);
        setText(text);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box picks its width as it is shown; only then is it known where
        // the lines break.
        QMessageBox::showEvent(event);
        keepWebAddressesWhole();
    }

private:
    // Line breaking may split a web address after any "/", leaving half an
    // address on one line and the rest on the next, which nobody can type
    // or read as one. The text is then wrapped at the nearest width that
    // keeps every address on one line; the text itself is never changed.
    void keepWebAddressesWhole()
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label || !label->wordWrap())
            return;
        const QList<TextRange> addresses = webAddresses(label->text());
        const int width = textWidthOf(*label);
        if (addresses.isEmpty() || !splitsAnAddress(label->text(), addresses, label->font(), width))
            return;
        const int besideText = this->width() - width;
        const int widest = (screen() ? screen()->availableGeometry().width() : this->width()) - besideText;
        const int narrowest = width / 2;
        for (int step = 1; width + step <= widest || width - step >= narrowest; ++step) {
            for (const int candidate : {width - step, width + step}) {
                if (candidate < narrowest || candidate > widest
                    || splitsAnAddress(label->text(), addresses, label->font(), candidate))
                    continue;
                label->setFixedWidth(label->width() - width + candidate);
                // Setting the text again makes the box size itself anew,
                // around the label's new width, before it reaches the screen.
                setText(label->text());
                return;
            }
        }
    }
};

} // namespace

void ShowMessage(QWidget *over, const QString &title, const QString &text)
{
    MessageBox box(title, text, over);
    box.setDefaultButton(QMessageBox::Ok);
    // Some desktops' themes put an icon on dialog buttons; this box has none.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace ui
