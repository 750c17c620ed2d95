// The least a Qt program does to start: one main window shown, then it ends by itself as the
// program does under VISTREL_QUIT_AFTER_MS=0.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
