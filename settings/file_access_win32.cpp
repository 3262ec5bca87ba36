#include "settings/file_access.h"

#include <algorithm>
#include <limits>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace settings {
namespace {

std::string toUtf8(std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// Win32 error codes with the system's own wording. libstdc++'s system
// category describes them as C library errno values, which they are not.
class Win32ErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length == 0) {
            return "system error " + std::to_string(code);
        }
        std::string message = toUtf8(std::wstring_view(text, length));
        ::LocalFree(text);
        // The system's text ends a sentence; ours goes on after it.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == '.' || message.back() == ' ')) {
            message.pop_back();
        }
        return message;
    }

    // The few codes the settings file tells apart by their meaning.
    std::error_condition default_error_condition(int code) const noexcept override {
        switch (static_cast<DWORD>(code)) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::errc::no_space_on_device;
        case ERROR_FILE_TOO_LARGE:
            return std::errc::file_too_large;
        case ERROR_FILE_NOT_FOUND:
            return std::errc::no_such_file_or_directory;
        default:
            return {code, *this};
        }
    }
};

const std::error_category& win32Category() {
    static const Win32ErrorCategory category;
    return category;
}

std::error_code win32Error(DWORD code) { return {static_cast<int>(code), win32Category()}; }
std::error_code lastError() { return win32Error(::GetLastError()); }

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

DWORD clampedSize(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

class Win32File final : public OpenFile {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    TransferResult readAt(std::uint64_t offset, std::span<std::byte> into) override {
        TransferResult result;
        while (result.count < into.size()) {
            OVERLAPPED position = at(offset + result.count);
            DWORD read = 0;
            if (!::ReadFile(handle_, into.data() + result.count,
                            clampedSize(into.size() - result.count), &read, &position)) {
                // A positioned read past the end reports this instead of 0 bytes.
                if (::GetLastError() != ERROR_HANDLE_EOF) {
                    result.error = lastError();
                }
                break;
            }
            if (read == 0) {
                break;
            }
            result.count += read;
        }
        return result;
    }

    TransferResult writeAt(std::uint64_t offset, std::span<const std::byte> bytes) override {
        OVERLAPPED position = at(offset);
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes.data(), clampedSize(bytes.size()), &written, &position)) {
            return {written, lastError()};
        }
        return {written, {}};
    }

    std::error_code cutTo(std::uint64_t length) override {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(length);
        if (!::SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
            return lastError();
        }
        return {};
    }

    std::error_code flush() override {
        return ::FlushFileBuffers(handle_) ? std::error_code{} : lastError();
    }

    // Windows' byte-range locks bind readers too, and the renderer reads the
    // file without taking one: a lock here could make its read fail. The
    // record goes in one WriteFile instead.
    std::error_code lockForWriting(std::uint64_t) override { return {}; }

    std::optional<FileIdentity> identity() override {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(handle_, &information)) {
            return std::nullopt;
        }
        return FileIdentity{information.dwVolumeSerialNumber,
                            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                                information.nFileIndexLow};
    }

    std::error_code close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        // The handle is gone even when closing reports an error: never retry.
        return ::CloseHandle(handle) ? std::error_code{} : lastError();
    }

private:
    HANDLE handle_;
};

std::wstring toWide(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int characters =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(characters, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                          characters);
    return wide;
}

bool refusesWriting(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

// Others may read and write while the dialog holds the file, as the renderer
// may; the dialog writes its record in place from byte 0.
HANDLE openFile(const std::wstring& name, DWORD access, DWORD disposition, DWORD flags = 0) {
    return ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// Windows refuses to write a file marked read-only; the mark is checked here
// as well, so that no process whose rights would pass it overrides the
// user's mark. A file whose attributes cannot be queried (a device) opened
// for writing all the same: a write it then refuses is reported at Save.
bool markedReadOnly(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace

// Why opening for writing was refused. Windows cannot name a file's owner
// without asking for its security information, which the user may not
// read either: any other refusal is another user's.
Diagnosis diagnoseRefusal(std::uint32_t error, std::uint32_t attributes) {
    const bool missing = attributes == INVALID_FILE_ATTRIBUTES;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return {Cause::heldByAnotherProgram, {}, missing};
    }
    if (error == ERROR_WRITE_PROTECT) {
        return {Cause::readOnlyFileSystem, {}, missing};
    }
    if (error != ERROR_ACCESS_DENIED) {
        return {Cause::unknown, {}, missing};
    }
    if (missing) {
        return {Cause::folderNotWritable, {}, true};
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        return {Cause::markedReadOnly, {}, false};
    }
    return {Cause::otherOwner, {}, false};
}

namespace {

class Win32FileAccess final : public FileAccess {
public:
    OpenResult openOrCreate(const std::string& name) override {
        // OPEN_ALWAYS creates the file when absent and never truncates it.
        return open(toWide(name), OPEN_ALWAYS, 0);
    }

    // A reparse point (a link) is opened as itself, and so is no file.
    OpenResult openExisting(const std::string& name) override {
        return open(toWide(name), OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    }

private:
    static OpenResult open(const std::wstring& wideName, DWORD disposition, DWORD flags) {
        const HANDLE handle = openFile(wideName, GENERIC_READ | GENERIC_WRITE, disposition, flags);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD refusal = ::GetLastError();
            const DWORD attributes = ::GetFileAttributesW(wideName.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                // A folder refuses opening as a file with only "Access denied".
                return {nullptr, {}, {}, make_error_code(NotAFile::folder), {}};
            }
            return openForReading(wideName, refusal, flags, diagnoseRefusal(refusal, attributes));
        }
        if (markedReadOnly(handle)) {
            ::CloseHandle(handle);
            return openForReading(wideName, ERROR_ACCESS_DENIED, flags,
                                  {Cause::markedReadOnly, {}, false});
        }
        const std::error_code device = ::GetFileType(handle) == FILE_TYPE_CHAR
                                           ? make_error_code(NotAFile::device)
                                           : std::error_code{};
        return {std::make_unique<Win32File>(handle), {}, {}, device, {}};
    }

    // Opening for writing has failed here: a file that refuses writing opens
    // for reading, and any other failure is the one reported.
    static OpenResult openForReading(const std::wstring& wideName, DWORD refusal, DWORD flags,
                                     Diagnosis diagnosis) {
        if (refusesWriting(refusal)) {
            if (const HANDLE reading = openFile(wideName, GENERIC_READ, OPEN_EXISTING, flags);
                reading != INVALID_HANDLE_VALUE) {
                return {std::make_unique<Win32File>(reading),
                        {},
                        win32Error(refusal),
                        {},
                        std::move(diagnosis)};
            }
        }
        return {nullptr, win32Error(refusal), {}, {}, std::move(diagnosis)};
    }
};

}  // namespace

FileAccess& systemFileAccess() {
    static Win32FileAccess access;
    return access;
}

std::string fullPath(const std::string& name) {
    const std::wstring wideName = toWide(name);
    const DWORD size = ::GetFullPathNameW(wideName.c_str(), 0, nullptr, nullptr);
    std::wstring path(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wideName.c_str(), size, path.data(), nullptr);
    if (size == 0 || length == 0 || length >= size) {
        return name;
    }
    path.resize(length);
    return toUtf8(path);
}

TerminationSignalsHeld::TerminationSignalsHeld() = default;
TerminationSignalsHeld::~TerminationSignalsHeld() = default;

}  // namespace settings
