#include "support/scratch_directory.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

void ScratchDirectoryTest::SetUp() {
    previous_ = fs::current_path();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    std::random_device seed;
    directory_ =
        fs::temp_directory_path() / ("vardel-" + name.substr(0, 40) + "-" + std::to_string(seed()));
    fs::create_directories(directory_);
    fs::current_path(directory_);
}

void ScratchDirectoryTest::TearDown() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("test fixture: cannot write " + path.string());
    }
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test fixture: cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes fieldBytes(std::initializer_list<std::int32_t> fields) {
    Bytes bytes;
    for (const std::int32_t field : fields) {
        const auto bits = static_cast<std::uint32_t>(field);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return bytes;
}

std::string withPath(std::string report) {
    std::string quoted(1, '"');
    quoted += (fs::current_path() / "VrdelD3D.vdl").string();
    quoted += '"';
    for (std::size_t at = report.find("{path}"); at != std::string::npos;
         at = report.find("{path}", at + quoted.size())) {
        report.replace(at, 6, quoted);
    }
    return report;
}

}  // namespace testing_support
