#include "app/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace app {
namespace {

// A closed descriptor 0, 1 or 2 would be handed to the next file the program
// opens (the X connection, say), and the report would then be written into it.
// It is opened on /dev/null the other way round from its use (input for
// writing, output for reading), so that using it still fails as it did when
// closed: help printed to a closed standard output is reported, not lost.
void openClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one: those below it are open.
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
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
