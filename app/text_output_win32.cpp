#include <windows.h>

#include <string>

#include "app/text_output.h"
#include "toolkit/win32/text.h"

namespace app {
namespace {

bool isUsable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Windows' text files end their lines with CR LF, as Notepad and "type"
// expect.
std::string withWindowsLineEnds(std::string_view text) {
    std::string converted;
    for (const char character : text) {
        if (character == '\n') {
            converted += '\r';
        }
        converted += character;
    }
    return converted;
}

// A console takes UTF-16 text; a file or a pipe takes the bytes, with
// Windows' line ends.
bool writeTo(HANDLE handle, std::string_view text) {
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = toolkit::win32::widen(text);
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) &&
               written == wide.size();
    }
    const std::string bytes = withWindowsLineEnds(text);
    return ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A windowed program has no console of its own: started from a command
// prompt, it can still write to that one.
bool writeToParentConsole(std::string_view text) {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
    const bool written = console != INVALID_HANDLE_VALUE && writeTo(console, text);
    if (console != INVALID_HANDLE_VALUE) {
        ::CloseHandle(console);
    }
    return written;
}

}  // namespace

// A program started from Explorer or a shortcut has nowhere to print, so a
// box shows the text instead.
bool printText(std::string_view text, OutputStream stream) {
    const HANDLE handle = ::GetStdHandle(stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (isUsable(handle)) {
        return writeTo(handle, text);
    }
    if (writeToParentConsole(text)) {
        return true;
    }
    const UINT icon = stream == OutputStream::Out ? MB_ICONINFORMATION : MB_ICONERROR;
    return ::MessageBoxW(nullptr, toolkit::win32::widen(text).c_str(), L"vardel-config", MB_OK | icon) != 0;
}

}  // namespace app
