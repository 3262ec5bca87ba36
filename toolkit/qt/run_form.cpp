#include <cstdlib>
#include <iostream>
#include <string>

#include <QApplication>
#include <QMessageBox>

#include "toolkit/form_session.h"
#include "toolkit/qt/form_window.h"

namespace toolkit {
namespace {

constexpr const char* kProgram = "vardel-config";

void reportOnStderr(const std::string& failure) {
    std::cerr << kProgram << ": error: " << failure << std::endl;
}

// Qt gives up with a fatal message when it cannot reach a display; report
// that as any other failure instead of aborting.
void reportFatalMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        reportOnStderr("could not open the window: " + message.toStdString());
        std::_Exit(1);
    }
    std::cerr << message.toStdString() << std::endl;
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
    qInstallMessageHandler(reportFatalMessages);
    // Qt reads options from the command line; the program takes none.
    int argc = 1;
    std::string name = kProgram;
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    qt::prepareApplication();

    qt::FormWindow window(session, [] { QCoreApplication::quit(); });
    session.raiseLoad();
    if (!session.ended()) {
        window.show();
        QApplication::exec();
    }
    return finish(session);
}

}  // namespace toolkit
