// Progress files from any bytes: reading never fails, writing back what was
// read gives a text that reads the same and writes back unchanged, and each
// line that was not understood comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "store/progress_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ProgressBook book = parseProgress(std::string(text));
    const std::string written = formatProgress(book);
    const ProgressBook again = parseProgress(written);
    require(formatProgress(again) == written);
    require(again.levels.size() == book.levels.size() && again.keptText == book.keptText && again.mark == book.mark);
    require(written.ends_with(book.keptText));
    std::string_view kept = book.keptText;
    while (!kept.empty()) {
        const std::size_t end = kept.find('\n');
        require(text.find(kept.substr(0, end)) != std::string_view::npos);
        kept.remove_prefix(end == std::string_view::npos ? kept.size() : end + 1);
    }
    return 0;
}
