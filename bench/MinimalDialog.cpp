// The floor for the start-up measurement: the least a Qt Widgets program must do to show a
// dialog-sized window with a few controls.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.setFixedSize(452, 514);
    auto* list = new QListWidget(&window);
    list->setGeometry(10, 10, 200, 160);
    auto* label = new QLabel("Totaal", &window);
    label->setGeometry(10, 180, 200, 14);
    auto* button = new QPushButton("Exit", &window);
    button->setGeometry(360, 480, 75, 22);
    QObject::connect(button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
