#include "app/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace app {
namespace {

// A closed descriptor 0, 1 or 2 would be handed to the next file the program
// opens (the X connection, say), and the report would then be written into it.
void openClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one: those below it are open.
            ::open("/dev/null", O_RDWR);
        }
    }
}

}  // namespace

void startProcess() {
    openClosedStandardDescriptors();
    // A write to a pipe with no reader, or beyond the file-size limit, then
    // fails with EPIPE or EFBIG and is reported like any other failed write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace app
