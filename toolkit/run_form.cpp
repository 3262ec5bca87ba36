#include "toolkit/run_form.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

void writeReport(std::string_view program, std::string_view text) {
    const std::string line = reportLine(program, text);
    // Nothing is left to tell if stderr is gone; the box still shows.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

int runForm(FormSession& session, Backend& backend, std::string_view program) {
    session.guarded([&] { backend.build(session, program); });
    session.raiseLoad();
    ReportPlacement placement = ReportPlacement::Alone;
    if (!session.ended()) {
        placement = ReportPlacement::OverTheWindow;
        session.guarded([&] {
            backend.show();
            backend.run();
        });
    }
    if (session.failure()) {
        const std::string text = session.reportText();
        writeReport(program, text);
        try {
            backend.showReport(session.form().title, session.boxText(), placement);
        } catch (...) {
            // The report is on stderr; the status below still says it failed.
        }
    }
    return session.exitStatus();
}

std::string reportLine(std::string_view program, std::string_view text) {
    return std::string(program) + ": error: " + std::string(text) + "\n";
}

void endProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

void exitWithReport(std::string_view program, std::string_view text) {
    writeReport(program, text);
    std::_Exit(1);
}

}  // namespace toolkit
