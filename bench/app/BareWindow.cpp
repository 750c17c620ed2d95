// The least a Qt program does to start: one main window with the program's docks, empty but of
// the same kinds (the output window's tabbed text views at the bottom, the colour bar's swatch
// grid on the right, hidden), shown, then it ends by itself as the program does under
// VISTREL_QUIT_AFTER_MS=0.
#include <QApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.setDockOptions(window.dockOptions() | QMainWindow::AllowNestedDocks);

    auto* output = new QDockWidget(QStringLiteral("Output"), &window);
    output->setObjectName(QStringLiteral("Output"));
    auto* tabs = new QTabWidget(output);
    tabs->setTabPosition(QTabWidget::South);
    tabs->setDocumentMode(true);
    for (int view = 0; view < 3; ++view) {
        auto* edit = new QPlainTextEdit(tabs);
        edit->setReadOnly(true);
        tabs->addTab(edit, QStringLiteral("View %1").arg(view));
    }
    output->setWidget(tabs);
    window.addDockWidget(Qt::BottomDockWidgetArea, output);

    auto* colours = new QDockWidget(QStringLiteral("Colours"), &window);
    colours->setObjectName(QStringLiteral("Colours"));
    auto* panel = new QWidget(colours);
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < 16; ++i) {
        auto* cell = new QLabel(panel);
        cell->setFixedSize(18, 18);
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setAutoFillBackground(true);
        grid->addWidget(cell, i / 2, i % 2);
    }
    colours->setWidget(panel);
    window.addDockWidget(Qt::RightDockWidgetArea, colours);
    colours->hide();

    window.show();
    QTimer::singleShot(0, &app, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
