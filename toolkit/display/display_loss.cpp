#include "toolkit/display/display_loss.h"

#include <cstdlib>

#include "toolkit/display/opening.h"
#include "toolkit/form_session.h"
#include "toolkit/run_form.h"

namespace toolkit::display {

DisplayLoss::DisplayLoss(Ending ending)
    : ending_(std::move(ending)), mainThread_(std::this_thread::get_id()) {}

void DisplayLoss::beginWork() {
    const std::lock_guard lock(mutex_);
    ++work_;
}

void DisplayLoss::endWork() {
    const std::lock_guard lock(mutex_);
    --work_;
    if (waiting()) {
        endIfLost();
    }
}

void DisplayLoss::enterLoop() {
    const std::lock_guard lock(mutex_);
    workOutsideLoops_.push_back(work_);
    work_ = 0;
    ++loops_;
    endIfLost();
}

void DisplayLoss::leaveLoop() {
    const std::lock_guard lock(mutex_);
    --loops_;
    work_ = workOutsideLoops_.back();
    workOutsideLoops_.pop_back();
    endIfLost();
}

void DisplayLoss::lost(const std::string& report) {
    std::unique_lock lock(mutex_);
    if (!lostReport_) {
        lostReport_ = report;
    }
    if (!ended_ && (onMainThread() || waiting())) {
        end();
    }
    // The toolkit's thread waits here, so it cannot end the program behind
    // the work's back.
    endedSignal_.wait(lock, [this] { return ended_; });
}

bool DisplayLoss::holding() {
    const std::lock_guard lock(mutex_);
    return lostReport_ && !ended_;
}

void DisplayLoss::endIfLost() {
    if (lostReport_ && !ended_) {
        end();
    }
}

void DisplayLoss::end() {
    ending_(*lostReport_);
    ended_ = true;
    endedSignal_.notify_all();
}

std::optional<DisplayMessage> displayMessageMeaning(std::span<const DisplayMessagePattern> patterns,
                                                    std::string_view message) {
    for (const DisplayMessagePattern& pattern : patterns) {
        if (message.starts_with(pattern.start)) {
            return pattern.means;
        }
    }
    return std::nullopt;
}

namespace {

// The reason in "...: REASON", or nothing.
std::string reasonIn(const std::string& message) {
    const auto colon = message.find(": ");
    return colon == std::string::npos ? std::string() : message.substr(colon + 2);
}

// Qt gives the system's reason in parentheses.
std::string threadReport(const std::string& message) {
    const auto open = message.find('(');
    const auto close = message.rfind(')');
    const std::string reason = open != std::string::npos && close > open
                                   ? ": " + message.substr(open + 1, close - open - 1)
                                   : std::string();
    return "the window toolkit could not start a thread" + reason;
}

std::optional<std::string> startReport(DisplayMessage meaning, const std::string& message,
                                       const std::string& waylandName) {
    switch (meaning) {
    case DisplayMessage::compositorGone:
        return cannotOpen(waylandName + " closed the connection");
    case DisplayMessage::waylandFailed: {
        const std::string reason = reasonIn(message);
        return cannotOpen(waylandName + " failed" + (reason.empty() ? "" : ": " + reason));
    }
    case DisplayMessage::outOfMemory:
        return cannotOpen("the window toolkit ran out of memory");
    case DisplayMessage::threadNotStarted:
        return cannotOpen(threadReport(message));
    case DisplayMessage::xServerGone:
        break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> displayMessageReport(DisplayMessage meaning, const std::string& message,
                                                bool windowUp, const std::string& waylandName) {
    if (!windowUp) {
        return startReport(meaning, message, waylandName);
    }
    switch (meaning) {
    case DisplayMessage::xServerGone:
        return "the window was lost: the X server went away";
    case DisplayMessage::compositorGone:
        return "the window was lost: the Wayland compositor went away";
    case DisplayMessage::waylandFailed:
        return "the window was lost: " + message;
    case DisplayMessage::threadNotStarted:
        return threadReport(message);
    case DisplayMessage::outOfMemory:
        break;
    }
    return "the window toolkit ran out of memory";
}

bool memoryExhausted() {
    // As much as the toolkit asks for a thread's stack: a toolkit that could
    // not get its buffers could not get that either.
    constexpr std::size_t kProbe = std::size_t{8} << 20;
    void* const probe = std::malloc(kProbe);
    std::free(probe);
    return probe == nullptr;
}

LostDisplayEnding endingWithoutDisplay(const FormSession& session, bool reportSaid,
                                       const std::string& lostReport) {
    if (!session.ended()) {
        return {1, lostReport};
    }
    if (session.failure() && !reportSaid) {
        return {1, session.reportText()};
    }
    return {session.exitStatus(), std::nullopt};
}

void endWithoutDisplay(const FormSession& session, std::string_view program, bool reportSaid,
                       const std::string& lostReport) {
    const LostDisplayEnding ending = endingWithoutDisplay(session, reportSaid, lostReport);
    if (ending.report) {
        exitWithReport(program, *ending.report);
    }
    endProcess(ending.status);
}

}  // namespace toolkit::display
