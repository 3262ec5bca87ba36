#include "support/captured_stderr.h"

#include <cstdio>
#include <stdexcept>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace testing_support {

std::string capturedStderr(const std::function<void()>& action) {
    std::FILE* scratch = std::tmpfile();
    if (!scratch) {
        throw std::runtime_error("test fixture: no scratch file for stderr");
    }
    std::fflush(stderr);
    const int previous = dup(2);
    dup2(fileno(scratch), 2);
    action();
    std::fflush(stderr);
    dup2(previous, 2);
    close(previous);
    std::string written;
    std::rewind(scratch);
    for (int c = std::fgetc(scratch); c != EOF; c = std::fgetc(scratch)) {
        // Read in text mode: Windows' line ends come back as '\n'.
        written.push_back(static_cast<char>(c));
    }
    std::fclose(scratch);
    return written;
}

}  // namespace testing_support
