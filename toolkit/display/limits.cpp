#include "toolkit/display/limits.h"

#include <sys/resource.h>

namespace toolkit::display {

std::optional<std::string> descriptorLimitProblem() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return std::nullopt;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // The system may cap it below an unlimited hard limit: then the soft
        // one stays as it was.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    if (limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(kDescriptorsNeeded)) {
        return std::nullopt;
    }
    return "the descriptor limit is " + std::to_string(limit.rlim_cur) +
           ", but the window needs at least " + std::to_string(kDescriptorsNeeded);
}

}  // namespace toolkit::display
