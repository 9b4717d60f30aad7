// Text without the characters given at either end: the console commands
// trim spaces alone, a pasted level string any white space.
#pragma once

#include <string_view>

std::string_view trimmed(std::string_view text, std::string_view characters);
