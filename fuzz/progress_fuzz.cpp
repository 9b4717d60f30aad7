// Progress files from any bytes: reading never fails, writing back what was
// read gives a text that reads the same and writes back unchanged, and each
// line that was not understood comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/progress_file.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ProgressBook book = parseProgress(text);
    const std::string written = formatProgress(book);
    const ProgressBook again = parseProgress(written);
    require(formatProgress(again) == written);
    require(again.levels.size() == book.levels.size() && again.keptLines == book.keptLines);
    for (const std::string& line : book.keptLines)
        require(text.find(line) != std::string_view::npos);
    return 0;
}
