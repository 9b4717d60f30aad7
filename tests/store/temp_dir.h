// A test fixture that runs each test in a fresh temporary directory, with the
// board and game state as at program start, and helpers for the level file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/board.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGameData();
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "farbstapel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    const std::filesystem::path& dir() const { return dir_; }

    static std::string readFile(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writeFile(const std::string& name, std::string_view bytes)
    {
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A level string as the game writes it: padded with spaces to 255 bytes.
    static std::string record(std::string_view text)
    {
        std::string out(text);
        out.resize(255, ' ');
        return out;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};
