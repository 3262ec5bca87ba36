#include <cstdio>

#include "app/text_output.h"

namespace app {

bool printText(std::string_view text, OutputStream stream) {
    std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fflush(file) == 0 && written;
}

}  // namespace app
