// The level tool run in-process for its tests, and a fresh temporary
// directory for each test that reads and writes files.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "levels/commands.h"
#include "store/level_file.h"

// Runs the level tool with string streams for its output and error text, and pads level text to
// the size of a file record. The fixture makes its new directory the working one, so relative
// names in a test resolve there.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun runTool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = runLevelsTool(args, out, err);
    return ToolRun{status, out.str(), err.str()};
}

inline std::string record(const std::string& text, char fill = ' ')
{
    std::string r = text;
    // Pads short text with fill, and cuts text longer than LevelRecordSize.
    r.resize(LevelRecordSize, fill);
    return r;
}

// Each test runs in a fresh temporary directory.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGameData();
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/farbstapel-levels-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Opened before the chdir, so that TearDown can return here by descriptor.
        here_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(here_, 0);
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(::fchdir(here_), 0);
        ::close(here_);
        std::filesystem::remove_all(dir_);
    }
    static void writeBytes(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes as the statement ends, so the bytes are written out before
        // the tool reads the file.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        // A file that cannot be opened gives an empty string, just as an empty file does.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir_;
    int here_ = -1;
};
