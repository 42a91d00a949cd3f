#pragma once
// A fresh folder per test and plain byte access to its files, for the tests of files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// A fresh folder `Dir`, removed afterwards, and `File`, the name "Birth.txt" in it.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        std::mt19937 rng(seed());
        for (int attempt = 0; attempt < 100 && Dir.empty(); ++attempt) {
            const fs::path dir =
                fs::temp_directory_path() / ("quib-birth-" + std::to_string(rng()));
            if (fs::create_directory(dir))
                Dir = dir;
        }
        ASSERT_FALSE(Dir.empty()) << "no fresh directory under " << fs::temp_directory_path();
        File = Dir / "Birth.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    fs::path Dir;
    fs::path File;
};
