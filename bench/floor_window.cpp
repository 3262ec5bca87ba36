// The floor for the start-up benchmark: a Qt window of the dialog's size
// showing one line of text, so it pays for the toolkit and a font as well.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label("Vardel D3D PSEmu Pro renderer");
    label.setWindowTitle("floor");
    label.setFixedSize(271, 200);
    label.show();
    return QApplication::exec();
}
