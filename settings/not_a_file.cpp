#include "settings/file_access.h"

namespace settings {
namespace {

class NotAFileCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "not a file"; }
    std::string message(int kind) const override {
        switch (static_cast<NotAFile>(kind)) {
        case NotAFile::folder:
            return "it is a folder, not a file";
        case NotAFile::fifo:
            return "it is a FIFO, not a file";
        case NotAFile::socket:
            return "it is a socket, not a file";
        case NotAFile::device:
            return "it is a device, not a file";
        }
        return "it is not a file";
    }
};

}  // namespace

const std::error_category& notAFileCategory() {
    static const NotAFileCategory category;
    return category;
}

std::error_code make_error_code(NotAFile kind) {
    return {static_cast<int>(kind), notAFileCategory()};
}

}  // namespace settings
