// The baselines for start-up and memory: the least a Qt 6 widgets program
// does to put one window on the screen; with --label, one line of text in
// it, which is what brings in the font machinery (fontconfig's list of
// faces, FreeType, a glyph cache) that any window with a caption pays for.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(492, 283);
    // As the window's content, so its layout measures the text before the
    // window is shown, as any window laid out around a caption does.
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("Korvane Dediri Pro")));
    window.show();
    return QApplication::exec();
}
