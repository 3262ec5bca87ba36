#include "toolkit/quoted.h"

namespace toolkit {

// GCC 12 at -O2 sees an overlap that cannot happen in the standard
// library's string concatenation (GCC bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace toolkit
