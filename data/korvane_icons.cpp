// Writes the program picture as PNG icons: the hicolor theme's, and the
// sizes a Windows icon holds. The picture is 32 by 32 pixel art, so every
// whole multiple of it is a whole-pixel blow-up: smoothing would blur its
// edges and its 1-bit mask. Any other size (16, 24, 48 for Windows) is the
// next whole multiple above it, averaged down.
//
// usage: korvane_icons OUTPUT_DIR NAME SIZE...
//   writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE

#include "ui/korvane.xpm"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: korvane_icons OUTPUT_DIR NAME SIZE...\n");
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    const QImage picture = QImage(korvane_xpm).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull() || picture.width() != picture.height()) {
        std::fprintf(stderr, "korvane_icons: the program picture is not a square image\n");
        return 1;
    }
    const int base = picture.width();

    for (int i = 3; i < argc; ++i) {
        char *end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "korvane_icons: %s is not a size from 1 to 1024\n", argv[i]);
            return 2;
        }
        const int blownUp = int((size + base - 1) / base) * base;
        QImage icon = picture.scaled(blownUp, blownUp, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (blownUp != size)
            icon = icon.scaled(int(size), int(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "korvane_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
