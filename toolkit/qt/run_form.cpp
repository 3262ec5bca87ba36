#include <iostream>
#include <string>

#include <QApplication>
#include <QMessageBox>

#include "toolkit/form_session.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/platform.h"

namespace toolkit {
namespace {

constexpr const char* kProgram = "vardel-config";

void reportOnStderr(const std::string& failure) {
    std::cerr << kProgram << ": error: " << failure << std::endl;
}

int finish(const FormSession& session) {
    if (!session.failure().empty()) {
        reportOnStderr(session.failure());
        QMessageBox report(QMessageBox::Critical, QString::fromUtf8(session.form().title),
                           QString::fromStdString(session.failure()), QMessageBox::Ok);
        report.exec();
    }
    return session.exitStatus();
}

}  // namespace

int runForm(FormSession& session) {
    qt::preparePlatform(kProgram);
    // Qt reads options from the command line; the program takes none.
    int argc = 1;
    std::string name = kProgram;
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    qt::platformStarted();
    qt::prepareApplication();

    qt::FormWindow window(session, [] { QCoreApplication::quit(); });
    session.raiseLoad();
    if (!session.ended()) {
        window.show();
        QApplication::exec();
    }
    qt::endProcess(finish(session));
}

}  // namespace toolkit
