// Form1's window as the program shows it, grabbed on Qt's offscreen
// platform into a PPM file. The application's font goes to stdout as the
// application starts and again before the grab, so that a run under a
// platform theme shows the theme took effect: qt6ct 0.10 sets its font as
// the application starts, 0.8 once events run.
// Usage: qt_window_grab OUTPUT.ppm
#include <cstdlib>
#include <iostream>

#include <QApplication>

#include "dialog/form1_layout.h"
#include "support/qt_dialog.h"
#include "toolkit/qt/dialog_style.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qt_window_grab OUTPUT.ppm\n";
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::cout << QApplication::font().toString().toStdString() << '\n';
    toolkit::qt::prepareApplication(dialog::form1Layout());
    testing_support::QtDialog dialog;
    dialog.start();
    // Whatever the platform theme queued at start-up lands before the grab.
    QCoreApplication::processEvents();
    std::cout << QApplication::font().toString().toStdString() << '\n';
    return dialog.window().grab().toImage().save(argv[1], "PPM") ? 0 : 1;
}
