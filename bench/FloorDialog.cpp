// The floor of the start-up measurement: a plain Qt dialog of the main window's size holding the
// same kinds of controls (two list boxes, a list view with a header, line edits, a date edit,
// push buttons, labels, group boxes), empty, as the least any Qt Widgets program with such a
// window must do to show it.
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Floor");
    dialog.setFixedSize(452, 514);

    auto place = [](QWidget* w, int x, int y, int cx, int cy) { w->setGeometry(x, y, cx, cy); };
    place(new QListWidget(&dialog), 10, 11, 202, 180);  // categories
    place(new QListWidget(&dialog), 220, 11, 220, 180); // foods
    auto* days = new QTreeWidget(&dialog);
    days->setHeaderLabels({"Beschrijving", "Punten"});
    days->setRootIsDecorated(false);
    days->header()->setSectionsClickable(false);
    place(days, 10, 224, 430, 148);
    place(new QGroupBox("BMI", &dialog), 10, 375, 430, 39);
    place(new QGroupBox("Rapport", &dialog), 10, 418, 430, 57);
    for (int i = 0; i < 3; ++i)
        place(new QLineEdit(&dialog), 10 + i * 140, 388, 60, 20);
    place(new QDateEdit(QDate::currentDate(), &dialog), 331, 439, 87, 24);
    const char* const buttons[] = {"V", "^", "Zoek", "Reset", "^", "=", "v", "Opslaan", "Exit"};
    int x = 10;
    for (const char* text : buttons) {
        place(new QPushButton(text, &dialog), x, 480, 45, 22);
        x += 48;
    }
    const char* const labels[] = {"Totaal aantal punten: 0",   "Lengte", "Gewicht",     "Body Mass Index: ", "0",
                                  "Gemiddeld aantal punten: ", "0.00",   "Datum m/d/y:"};
    for (int i = 0; i < 8; ++i)
        place(new QLabel(labels[i], &dialog), 10 + (i % 4) * 110, 196 + (i / 4) * 13, 105, 13);
    dialog.show();
    return app.exec();
}
