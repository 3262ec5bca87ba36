#include <iostream>
#include <memory>
#include <string>

#include <QApplication>
#include <QMessageBox>

#include "toolkit/qt/form_window.h"
#include "toolkit/run_form.h"

namespace toolkit {
namespace {

// Qt's message handler is a plain function: it finds the program's name here.
std::string programName;

// Qt gives up with a fatal message when it cannot reach a display; report
// that as any other failure instead of aborting.
void reportFatalMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        exitWithReport(programName, "could not open the window: " + message.toStdString());
    }
    std::cerr << message.toStdString() << std::endl;
}

class QtBackend final : public Backend {
public:
    void build(FormSession& session, std::string_view program) override {
        programName = program;
        qInstallMessageHandler(reportFatalMessages);
        // Qt reads options from the command line; the program takes none.
        arguments_ = {programName.data(), nullptr};
        application_ = std::make_unique<QApplication>(argumentCount_, arguments_.data());
        qt::prepareApplication();
        window_ = std::make_unique<qt::FormWindow>(session, [] { QCoreApplication::quit(); });
        session_ = &session;
    }

    void show() override { window_->show(); }

    void run() override {
        if (!session_->ended()) {
            QApplication::exec();
        }
    }

    void showReport(std::string_view title, std::string_view text) override {
        if (!application_) {
            return;
        }
        QMessageBox report(QMessageBox::Critical, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
        report.exec();
    }

private:
    int argumentCount_ = 1;
    std::vector<char*> arguments_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<qt::FormWindow> window_;
    FormSession* session_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() { return std::make_unique<QtBackend>(); }

}  // namespace toolkit
