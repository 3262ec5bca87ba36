#include <windows.h>

#include <string>
#include <vector>

// Windows' Unicode entry. The build compiles main.cpp with its main renamed
// to vardelMain, so the same main.cpp serves Linux and Windows; it gets the
// arguments in UTF-8, as the rest of the program keeps its text.
int vardelMain(int argc, char** argv);

namespace {

std::string narrow(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // The size counted the terminator.
    return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.push_back(narrow(argv[index]));
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return vardelMain(argc, pointers.data());
}
