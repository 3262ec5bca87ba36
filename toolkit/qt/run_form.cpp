#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>

#include "toolkit/qt/dialog_style.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/text.h"
#include "toolkit/run_form.h"

namespace toolkit {
namespace {

class QtBackend final : public Backend {
public:
    void build(FormSession& session, std::string_view program) override {
        qt::preparePlatform(program);
        // Qt reads options from the command line; the program takes none.
        // Its name is the window's class and Wayland application id.
        programName_ = program;
        arguments_ = {programName_.data(), nullptr};
        application_ = std::make_unique<QApplication>(argumentCount_, arguments_.data());
        qt::platformStarted();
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
        QMessageBox report(QMessageBox::Critical, qt::toQString(title), qt::toQString(text), QMessageBox::Ok);
        report.exec();
    }

private:
    std::string programName_;
    int argumentCount_ = 1;
    std::vector<char*> arguments_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<qt::FormWindow> window_;
    FormSession* session_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() { return std::make_unique<QtBackend>(); }

}  // namespace toolkit
