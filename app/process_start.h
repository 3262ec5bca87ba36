#pragma once

namespace app {

// Makes the process sound whatever its starter left it: the standard
// descriptors open and the signals that would kill it on a failed write
// ignored, so that every failure ends in the report. Call first in main.
#ifdef _WIN32
inline void startProcess() {}
#else
void startProcess();
#endif

}  // namespace app
