#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form_session.h"

namespace toolkit {

// Where the error box stands, as runForm decides it for every backend.
enum class ReportPlacement {
    // The form's window was never shown: the box is the only window.
    Alone,
    // The form's window stays shown behind the box until the box is
    // dismissed; the box is modal, owned by the window, which takes no
    // input meanwhile.
    OverTheWindow,
};

// What a window toolkit provides; the core decides everything else. A
// backend builds the form's native controls from the session's description,
// shows the session's states through mirrorStates and the Enter button
// through showEnterButton, forwards every click and key press and release to
// the session as it came (keeping from its toolkit each key that isWithheld
// names, given whose the key is and where its window system takes its own
// keys), runs its own callbacks through FormSession::guarded, and
// shows a report in a modal error box placed as runForm says. It never
// hides the form's window: the window goes with the process, as Qt 6.4's
// Wayland client can abort when a window is hidden while a frame is
// answered. docs/design.md lists these duties in full.
class Backend {
public:
    virtual ~Backend() = default;

    // The program's name is the one the toolkit shows the window system.
    virtual void build(FormSession& session, std::string_view program) = 0;
    virtual void show() = 0;
    virtual void run() = 0;
    virtual void showReport(std::string_view title, std::string_view text,
                            ReportPlacement placement) = 0;
};

// The backend linked into the program, given the command line's options
// that are the toolkit's own.
std::unique_ptr<Backend> makeBackend(std::vector<std::string> toolkitArguments = {});

// Builds the form's window, raises its load event, shows the window and
// handles events until the program ends. A failure anywhere is reported on
// stderr and in the backend's error box: over the window once the backend
// was asked to show it, alone before then. Returns the exit status.
int runForm(FormSession& session, Backend& backend, std::string_view program);

// Ends the process once its run is over, with everything it wrote flushed
// and closed (a handler closes the settings file before the session ends):
// flushes our streams and skips the teardown of the toolkit and of static
// objects, which for Qt 6.4 on Wayland can wait forever for its event thread.
[[noreturn]] void endProcess(int status);

// The report's line on stderr.
std::string reportLine(std::string_view program, std::string_view text);

// A toolkit that cannot go on at all (no display to show a box on) calls
// this: it writes the report's line and ends the process with status 1.
[[noreturn]] void exitWithReport(std::string_view program, std::string_view text);

}  // namespace toolkit
