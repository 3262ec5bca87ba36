#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace toolkit {
class FormSession;
}  // namespace toolkit

namespace toolkit::display {

// What happens when the display goes away. The toolkit finds it on the main
// thread (X11) or on its own event thread (Wayland) and would end the
// program there and then, in the middle of a Save. Here the program ends at
// once only while the main thread waits for events; while it runs our own
// work, the work finishes first and the program ends when it does.
class DisplayLoss {
public:
    // Ends the program, given the report of the lost window; in the program
    // it never returns.
    using Ending = std::function<void(const std::string& lostReport)>;

    // The main thread makes it, as that thread is then running our work.
    explicit DisplayLoss(Ending ending);

    // The main thread's work (an event's handlers) and the event loops in
    // which it waits, as scopes.
    template <void (DisplayLoss::*begin)(), void (DisplayLoss::*finish)()>
    class Scope {
    public:
        explicit Scope(DisplayLoss& loss) : loss_(loss) { (loss_.*begin)(); }
        ~Scope() { (loss_.*finish)(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DisplayLoss& loss_;
    };

    void beginWork();
    void endWork();
    void enterLoop();
    void leaveLoop();
    using Work = Scope<&DisplayLoss::beginWork, &DisplayLoss::endWork>;
    using Loop = Scope<&DisplayLoss::enterLoop, &DisplayLoss::leaveLoop>;

    // The display is gone, as found by any thread.
    void lost(const std::string& report);
    // A loss is held until the main thread's work ends.
    bool holding();

private:
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    bool waiting() const { return loops_ > 0 && work_ == 0; }
    void endIfLost();
    void end();

    Ending ending_;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable endedSignal_;
    int loops_ = 0;
    int work_ = 0;
    std::vector<int> workOutsideLoops_;  // the work each nested loop interrupts
    std::optional<std::string> lostReport_;
    bool ended_ = false;
};

// What a toolkit's message says of its display, where the toolkit tells of
// it only so.
enum class DisplayMessage {
    xServerGone,       // the X server closed the connection or died
    compositorGone,    // the Wayland compositor did
    waylandFailed,     // the Wayland connection failed, for a reason given
    outOfMemory,       // the toolkit's connection could not get the memory it needs
    threadNotStarted,  // the toolkit could not start a thread it needs, for a reason given
};

// A toolkit's message that starts so says that. A backend keeps its
// toolkit's as a table, the more particular before the more general.
struct DisplayMessagePattern {
    std::string_view start;
    DisplayMessage means;
};

// What the message says, by the first pattern it starts with.
std::optional<DisplayMessage> displayMessageMeaning(std::span<const DisplayMessagePattern> patterns,
                                                    std::string_view message);

// The report for such a message, the one place that words it: while the
// toolkit starts (the window is not open yet), a Wayland connection that
// breaks is the display at waylandName that could not open it, and nothing
// else is reported; once the window is up, each is its loss, but for memory,
// which is what failed. The message gives a failure's reason.
std::optional<std::string> displayMessageReport(DisplayMessage meaning, const std::string& message,
                                                bool windowUp, const std::string& waylandName);

// Whether memory has run out: where the toolkit only says that its display
// could not be opened, a connection that could not get its buffers looks
// the same as a display that is not there.
bool memoryExhausted();

// How the program ends once its display is gone, as its session stands: a
// Save that has finished decides the status, and its report, if it failed,
// is said once; the loss at any other moment is itself the report.
struct LostDisplayEnding {
    int status;
    std::optional<std::string> report;  // for stderr, with status 1
};

// The ending, given whether the session's own report has been said already
// and the lost window's report.
LostDisplayEnding endingWithoutDisplay(const FormSession& session, bool reportSaid,
                                       const std::string& lostReport);

// Ends the process so: a DisplayLoss's Ending for a form's run.
[[noreturn]] void endWithoutDisplay(const FormSession& session, std::string_view program,
                                    bool reportSaid, const std::string& lostReport);

}  // namespace toolkit::display
