// What the program's message boxes show, read off the real box while it is
// up: typed text quoted in a message appears letter for letter (no tag is
// obeyed, no entity decoded, no run of blanks collapsed), and the About box
// keeps its web address whole on one line of the text as drawn.
//
// "As drawn" is checked twice over: the label's pixels against a plain-text
// label of the same text, and the lines of ink in the label against the
// lines a text layout of the same width makes.

#include "uitest.h"

#include "app/aboutbox.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QLabel *textLabelOf(QMessageBox *box)
{
    return box ? box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr;
}

// The width a label lays its text out in: inside its contents margins, its
// margin and its indent.
int textWidthOf(const QLabel *label)
{
    int width = label->contentsRect().width() - 2 * label->margin();
    if (label->indent() > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        width -= label->indent();
    return width;
}

struct LaidOutLine {
    int start = 0;
    int length = 0;
    qreal width = 0; // from its first letter to its last, blanks left out
};

// The lines a plain text breaks into at `width`, as a word-wrapping label
// lays it out.
QList<LaidOutLine> layOut(const QString &text, const QFont &font, int width)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
    document.documentLayout(); // lays the document out
    QList<LaidOutLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            int firstLetter = line.textStart();
            while (firstLetter < line.textStart() + line.textLength()
                   && block.text().at(firstLetter).isSpace())
                ++firstLetter;
            const qreal width = line.naturalTextWidth() - (line.cursorToX(firstLetter) - line.x());
            lines.append({block.position() + line.textStart(), line.textLength(), width});
        }
    }
    return lines;
}

int lineOf(const QList<LaidOutLine> &lines, int position)
{
    for (int i = 0; i < lines.size(); ++i)
        if (position >= lines[i].start && position < lines[i].start + lines[i].length)
            return i;
    return -1;
}

// A horizontal band of rows that hold ink, with the ink's left and right
// edges, in the label's own (logical) pixels.
struct InkBand {
    qreal top = 0;
    qreal bottom = 0;
    qreal left = 0;
    qreal right = 0;
    qreal width() const { return right - left; }
};

QList<InkBand> inkBands(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    const qreal scale = picture.devicePixelRatio();
    QList<InkBand> bands;
    bool inBand = false;
    for (int y = 0; y < picture.height(); ++y) {
        int left = picture.width();
        int right = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                left = std::min(left, x);
                right = x;
            }
        }
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) {
            bands.append({y / scale, y / scale, left / scale, (right + 1) / scale});
            inBand = true;
        }
        InkBand &band = bands.last();
        band.bottom = (y + 1) / scale;
        band.left = std::min(band.left, left / scale);
        band.right = std::max(band.right, (right + 1) / scale);
    }
    return bands;
}

// The label as a plain-text label of `text` with every other setting the
// same would draw it.
QImage plainRendering(const QLabel *shown, const QString &text)
{
    QLabel plain;
    plain.setAttribute(Qt::WA_DontShowOnScreen);
    plain.setFont(shown->font());
    plain.setPalette(shown->palette());
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(shown->wordWrap());
    plain.setAlignment(shown->alignment());
    plain.setMargin(shown->margin());
    plain.setIndent(shown->indent());
    plain.setContentsMargins(shown->contentsMargins());
    plain.setTextInteractionFlags(shown->textInteractionFlags());
    plain.setText(text);
    plain.setFixedSize(shown->size());
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a test wants to know about a box's text while the box is up.
struct ShownText {
    bool found = false;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    bool drawnAsPlainText = false;
    QList<LaidOutLine> lines;
    QList<InkBand> ink;
    // Where the label lies in its box, and how tall its text needs it.
    QRect labelPlace;
    int heightNeeded = 0;
    QRect boxArea;
    QRect buttonsPlace;
};

ShownText readShownText(const QString &plainText)
{
    ShownText shown;
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QLabel *label = textLabelOf(box);
    if (!label)
        return shown;
    shown.labelPlace = label->geometry();
    shown.heightNeeded = label->heightForWidth(label->width());
    shown.boxArea = box->rect();
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        shown.buttonsPlace = QRect(ok->mapTo(box, QPoint(0, 0)), ok->size());
    shown.found = true;
    shown.format = label->textFormat();
    shown.text = label->text();
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.drawnAsPlainText = drawn == plainRendering(label, plainText);
    shown.lines = layOut(label->text(), label->font(), textWidthOf(label));
    shown.ink = inkBands(drawn);
    return shown;
}

QString describe(const QList<LaidOutLine> &lines, const QString &text)
{
    QStringList parts;
    for (const LaidOutLine &line : lines)
        parts << QLatin1Char('[') + text.mid(line.start, line.length) + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_MessageBox : public QObject
{
    Q_OBJECT

    Mainform *tally = nullptr;
    uitest::UnexpectedModalWatchdog *watchdog = nullptr;

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void init()
    {
        watchdog = new uitest::UnexpectedModalWatchdog;
        tally = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(tally));
    }
    void cleanup()
    {
        QVERIFY2(watchdog->seen.isEmpty(), qPrintable(watchdog->seen.join(QLatin1Char('\n'))));
        delete watchdog;
        QVERIFY(uitest::UnloadEverything());
    }

    void typed_text_is_shown_letter_for_letter_data()
    {
        QTest::addColumn<QString>("typed");
        // clang-format off
        QTest::newRow("bold tags")                 << "<b>5</b>";
        QTest::newRow("an escaped less-than")      << "&lt;3";
        QTest::newRow("a line break tag")          << "1<br>2";
        QTest::newRow("blanks after a tag")        << "<u>5</u>   6";
        QTest::newRow("entities after a tag")      << "<i>&amp;&nbsp;</i>";
        QTest::newRow("a heading")                 << "<h1>7</h1>";
        QTest::newRow("an image")                  << "<img src=x>";
        QTest::newRow("a comment")                 << "<!-- 5 -->";
        QTest::newRow("a document type")           << "<!DOCTYPE html>";
        QTest::newRow("a lone less-than")          << "<5";
        QTest::newRow("percent signs and a tag")   << "%1<b>%2";
        QTest::newRow("blanks around a number")    << "  5  x  ";
        // clang-format on
    }
    void typed_text_is_shown_letter_for_letter()
    {
        QFETCH(QString, typed);
        QLineEdit *t1 = tally->findChild<QLineEdit *>(QStringLiteral("t1"));
        t1->setFocus();
        t1->selectAll();
        QTest::keyClicks(t1, typed);
        QCOMPARE(t1->text(), typed);
        const QString message =
            QStringLiteral("1st Serve Aces: \"") + typed
            + QStringLiteral("\" is not a number. Type a count from 0 to 32767, then choose "
                             "View Summary again.");
        ShownText shown;
        uitest::MessageBoxAnswerer answerer([&] {
            shown = readShownText(message);
            return QString();
        });
        uitest::ChooseMenuEntry(tally, QStringLiteral("file"), QStringLiteral("sum1"));
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(shown.found);
        QCOMPARE(shown.text, message);
        QVERIFY2(shown.drawnAsPlainText, "the box draws the text otherwise than as plain text");
        QCOMPARE(shown.format, Qt::PlainText);
    }

    void the_about_box_keeps_its_web_address_on_one_line()
    {
        const QString about = AboutText();
        const QString address = QStringLiteral("https://korvane.example/programs");
        QVERIFY(about.endsWith(address));
        ShownText shown;
        uitest::MessageBoxAnswerer answerer([&] {
            shown = readShownText(about);
            return QString();
        });
        uitest::ChooseMenuEntry(tally, QStringLiteral("ab"), QStringLiteral("abst"));
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(shown.found);
        // The text itself, to the letter, as plain text.
        QCOMPARE(answerer.seen.front().text, about);
        QCOMPARE(shown.text, about);
        QVERIFY2(shown.drawnAsPlainText, "the box draws the text otherwise than as plain text");

        // It wraps, and the layout's lines are the lines of ink drawn.
        const QString lines = describe(shown.lines, about);
        QVERIFY2(shown.lines.size() > 1, qPrintable(lines));
        QCOMPARE(shown.ink.size(), shown.lines.size());
        for (int i = 0; i < shown.lines.size(); ++i) {
            // Ink and advance differ by the side bearings of the first and
            // last letters, a pixel or two; a word more or less is far more.
            QVERIFY2(std::abs(shown.ink[i].width() - shown.lines[i].width) <= 3,
                     qPrintable(QStringLiteral("line %1: %2 px of ink, %3 px laid out; %4")
                                    .arg(QString::number(i), QString::number(shown.ink[i].width()),
                                         QString::number(shown.lines[i].width), lines)));
        }
        const int first = about.size() - address.size();
        QVERIFY2(lineOf(shown.lines, first) == lineOf(shown.lines, about.size() - 1), qPrintable(lines));
        // And the box is sized around the text: nothing cut off, nothing
        // under the button.
        QVERIFY2(shown.boxArea.contains(shown.labelPlace),
                 qPrintable(QStringLiteral("label %1,%2 %3x%4 in a %5x%6 box")
                                .arg(shown.labelPlace.x())
                                .arg(shown.labelPlace.y())
                                .arg(shown.labelPlace.width())
                                .arg(shown.labelPlace.height())
                                .arg(shown.boxArea.width())
                                .arg(shown.boxArea.height())));
        QVERIFY(shown.labelPlace.height() >= shown.heightNeeded);
        QVERIFY(shown.labelPlace.bottom() < shown.buttonsPlace.top());
        QCOMPARE(shown.format, Qt::PlainText);
    }
};

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
