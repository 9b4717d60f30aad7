// Trimming both ends of a text.
#include "core/trimmed_text.h"

std::string_view trimmed(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    // Some character is kept at this point, so the backward search finds one too: "  ab " gives 2
    // and 3, length 2.
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}
