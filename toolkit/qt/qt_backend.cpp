#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>

#include "toolkit/display/display_loss.h"
#include "toolkit/qt/dialog_style.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/watched_application.h"
#include "toolkit/run_form.h"

namespace toolkit {
namespace {

// Every size of the icon the program carries as a resource; a program that
// carries none keeps the toolkit's. They are read as PNGs: left to find
// the format itself, Qt loads every image plugin (QtSvg and libjpeg among
// them) to ask each, which takes longer than reading the images.
QIcon programIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
        QImageReader reader(file.filePath(), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

class QtBackend final : public Backend {
public:
    explicit QtBackend(std::vector<std::string> toolkitArguments)
        : toolkitArguments_(std::move(toolkitArguments)) {}

    void build(FormSession& session, std::string_view program) override {
        qt::preparePlatform(program, toolkitArguments_);
        // The program's name is the window's class and Wayland application
        // id; Qt's own options follow it.
        programName_ = program;
        arguments_ = {programName_.data()};
        for (std::string& argument : toolkitArguments_) {
            arguments_.push_back(argument.data());
        }
        argumentCount_ = static_cast<int>(arguments_.size());
        arguments_.push_back(nullptr);
        session_ = &session;
        qt::startApplication([this] {
            application_ = std::make_unique<qt::WatchedApplication>(
                argumentCount_, arguments_.data(), displayLoss_);
        });
        qt::watchDisplayLoss(displayLoss_);
        QGuiApplication::setDesktopFileName(qt::toQString(program));
        QApplication::setWindowIcon(programIcon());
        qt::prepareApplication(session.form());
        window_ = std::make_unique<qt::FormWindow>(session, [] { QCoreApplication::quit(); });
    }

    void show() override { window_->show(); }

    void run() override {
        if (!session_->ended()) {
            const display::DisplayLoss::Loop loop(displayLoss_);
            QApplication::exec();
        }
    }

    // The report is on stderr by now. A box with the window as its parent is
    // the window's transient, and exec makes it modal.
    void showReport(std::string_view title, std::string_view text,
                    ReportPlacement placement) override {
        if (!application_) {
            return;
        }
        reportWritten_ = true;
        QWidget* const owner =
            placement == ReportPlacement::OverTheWindow ? window_.get() : nullptr;
        QMessageBox report(QMessageBox::Critical, qt::toQString(title), qt::toQString(text),
                           QMessageBox::Ok, owner);
        // A path may hold what Qt would take for markup.
        report.setTextFormat(Qt::PlainText);
        const display::DisplayLoss::Loop loop(displayLoss_);
        report.exec();
    }

private:
    std::vector<std::string> toolkitArguments_;
    std::string programName_;
    display::DisplayLoss displayLoss_{[this](const std::string& lostReport) {
        display::endWithoutDisplay(*session_, programName_, reportWritten_, lostReport);
    }};
    bool reportWritten_ = false;
    int argumentCount_ = 0;
    std::vector<char*> arguments_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<qt::FormWindow> window_;
    FormSession* session_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> makeBackend(std::vector<std::string> toolkitArguments) {
    return std::make_unique<QtBackend>(std::move(toolkitArguments));
}

}  // namespace toolkit
