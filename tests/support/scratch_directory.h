#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// Runs each test in a fresh empty directory of its own, so the settings file
// it makes is never a real user's.
class ScratchDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

void writeBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes readBytes(const std::filesystem::path& path);

// A report as a test writes it, with {path} standing for the settings file's
// full path in quotes: the current folder joined with its name.
std::string withPath(std::string report);

// Little-endian 32-bit fields, as the renderer stores them.
Bytes fieldBytes(std::initializer_list<std::int32_t> fields);

}  // namespace testing_support
