#include "channel/host_interface.h"

#include <QApplication>
#include <QLibrary>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
