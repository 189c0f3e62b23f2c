// The baseline for start-up and memory: the least a Qt 6 widgets program
// does to put one window on the screen.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(492, 283);
    window.show();
    return QApplication::exec();
}
