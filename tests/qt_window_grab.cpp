// Form1's window as the program shows it, grabbed on Qt's offscreen
// platform into a PPM file. The application's font goes to stdout as the
// application starts and again before the grab, so that a run under a
// platform theme shows the theme took effect: qt6ct 0.10 sets its font as
// the application starts, 0.8 once events run. Then each control's place in
// the window's device pixels follows, a line each: "NAME LEFT TOP WIDTH
// HEIGHT". Qt's own options (-style) may follow.
// Usage: qt_window_grab OUTPUT.ppm [QT OPTION...]
#include <cstdlib>
#include <iostream>

#include <QApplication>

#include "dialog/form1_layout.h"
#include "support/qt_dialog.h"
#include "toolkit/qt/dialog_style.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);  // It takes Qt's own options out of argv.
    if (argc != 2) {
        std::cerr << "usage: qt_window_grab OUTPUT.ppm [QT OPTION...]\n";
        return 2;
    }
    std::cout << QApplication::font().toString().toStdString() << '\n';
    toolkit::qt::prepareApplication(dialog::form1Layout());
    testing_support::QtDialog dialog;
    dialog.start();
    // Whatever the platform theme queued at start-up lands before the grab.
    QCoreApplication::processEvents();
    std::cout << QApplication::font().toString().toStdString() << '\n';
    toolkit::qt::FormWindow& window = dialog.window();
    const qreal scale = window.devicePixelRatio();
    for (const toolkit::ControlDescription& control : dialog::form1Layout().controls) {
        const QWidget* widget = window.widget(control.name);
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        std::cout << control.name << ' ' << qRound(place.left() * scale) << ' '
                  << qRound(place.top() * scale) << ' ' << qRound(place.width() * scale) << ' '
                  << qRound(place.height() * scale) << '\n';
    }
    return window.grab().toImage().save(argv[1], "PPM") ? 0 : 1;
}
