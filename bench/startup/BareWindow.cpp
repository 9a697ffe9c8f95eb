// The bare window that start-up is measured against: the least a Qt Widgets
// program does to show a window, linked to Qt Widgets alone.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}
