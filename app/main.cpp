#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/process_start.h"
#include "app/text_output.h"
#include "dialog/form1.h"
#include "toolkit/run_form.h"

namespace {

constexpr const char* kProgram = "vardel-config";

// Help or version text that never reached its reader is a failure like any
// other.
int printAndExit(const std::string& text, int status) {
    if (app::printText(text, app::OutputStream::Out)) {
        return status;
    }
    app::printText(toolkit::reportLine(kProgram, "could not write to standard output"),
                   app::OutputStream::Error);
    return 1;
}

}  // namespace

// The program's own options answer without a window and without touching
// the settings file; the toolkit's go on to the toolkit.
int main(int argc, char** argv) {
    app::startProcess();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::CommandLine line =
        app::parseCommandLine(arguments, app::toolkitOptions(), app::kPlatformSlashQuestion);
    using Action = app::CommandLine::Action;
    switch (line.action) {
    case Action::Help:
        return printAndExit(
            app::usageText(kProgram, app::toolkitOptions(), app::kPlatformSlashQuestion), 0);
    case Action::Version:
        return printAndExit(app::versionText(kProgram), 0);
    case Action::UsageError:
        app::printText(app::usageErrorText(kProgram, line.error), app::OutputStream::Error);
        return 2;
    case Action::Run:
        break;
    }
    dialog::Form1 form;
    const auto backend = toolkit::makeBackend(line.toolkitArguments);
    toolkit::endProcess(toolkit::runForm(form.session(), *backend, kProgram));
}
