// Checks the installed hicolor icons against the program picture: the 32 px
// icon is the picture itself, and each larger one repeats every pixel of it
// as a whole square block, so no size was smoothed, shifted or cropped.
//
// usage: iconcheck HICOLOR_DIR NAME

#include "ui/korvane.xpm"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>

namespace {

int failures = 0;

void fail(const QString &message)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(message));
    ++failures;
}

// Fully transparent pixels carry no colour worth comparing.
bool samePixel(QRgb a, QRgb b)
{
    return a == b || (qAlpha(a) == 0 && qAlpha(b) == 0);
}

QImage readPng(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        fail(QStringLiteral("%1: %2").arg(file, reader.errorString()));
        return {};
    }
    if (format != "png")
        fail(QStringLiteral("%1 is %2, not PNG").arg(file, QString::fromLatin1(format)));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The first pixel of `icon` that is not `picture` blown up `factor` times.
void compareScaled(const QImage &picture, const QImage &icon, int factor, const QString &file)
{
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb want = picture.pixel(x / factor, y / factor);
            const QRgb got = icon.pixel(x, y);
            if (!samePixel(want, got)) {
                fail(QStringLiteral("%1: pixel (%2, %3) is #%4, the picture's (%5, %6) is #%7")
                         .arg(file)
                         .arg(x)
                         .arg(y)
                         .arg(got, 8, 16, QLatin1Char('0'))
                         .arg(x / factor)
                         .arg(y / factor)
                         .arg(want, 8, 16, QLatin1Char('0')));
                return;
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconcheck HICOLOR_DIR NAME\n");
        return 2;
    }
    const QString hicolor = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QImage picture = QImage(korvane_xpm).convertToFormat(QImage::Format_ARGB32);

    for (const int size : {32, 64, 128, 256}) {
        const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(size).arg(name);
        const QImage icon = readPng(file);
        if (icon.isNull())
            continue;
        if (icon.size() != QSize(size, size)) {
            fail(QStringLiteral("%1 is %2x%3").arg(file).arg(icon.width()).arg(icon.height()));
            continue;
        }
        compareScaled(picture, icon, size / picture.width(), file);
    }
    if (failures == 0)
        std::printf("icons: 32, 64, 128 and 256 px, whole-pixel blow-ups of the program picture\n");
    return failures == 0 ? 0 : 1;
}
