// The scale factor from its sources, with a warning for each value that
// gives none.
#include "gfx/scale_factor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// "1" to "4" exactly: no sign, no blanks, no fraction.
int wholeFactor(const std::string& text)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + MaxScale)
        return 0;
    return text[0] - '0';
}

// A resolution in dots per inch, as X resources write it ("192", "144.5"):
// decimal digits with at most one point, over 96 and rounded; 0 when that
// is no factor from 1 to MaxScale.
int dpiFactor(const std::string& text)
{
    const bool decimal = text.find_first_of("0123456789") != std::string::npos &&
        text.find_first_not_of("0123456789.") == std::string::npos && text.find('.') == text.rfind('.');
    if (!decimal)
        return 0;
    errno = 0;
    const double dpi = std::strtod(text.c_str(), nullptr);
    if (errno != 0)
        return 0;
    const double factor = std::round(dpi / 96);
    return factor >= 1 && factor <= MaxScale ? static_cast<int>(factor) : 0;
}

constexpr std::size_t EchoedBytes = 40;

// The value as the warning shows it: its first 40 bytes, the non-printable
// ones (and the backslash and quote) escaped, so nothing but plain text
// reaches the terminal; "..." when there was more.
std::string echoed(const std::string& value)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : std::string_view(value).substr(0, EchoedBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\' || byte == '"')
            out += {'\\', c};
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out += {'\\', 'x', Hex[byte >> 4], Hex[byte & 15]};
    }
    return value.size() > EchoedBytes ? out + "..." : out;
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string warning(std::string_view name, const std::string& value)
{
    return "farbstapel: ignoring " + std::string(name) + "=\"" + echoed(value) +
        "\": it gives no whole scale factor from 1 to " + std::to_string(MaxScale);
}

} // namespace

ScaleSources scaleVariables()
{
    return {variable("FARBSTAPEL_SCALE"), variable("GDK_SCALE"), std::nullopt};
}

ScaleChoice chooseScale(const ScaleSources& sources)
{
    ScaleChoice choice;
    const struct {
        std::string_view name;
        const std::optional<std::string>& value;
        int (*factor)(const std::string&);
    } steps[] = {
        {"FARBSTAPEL_SCALE", sources.farbstapelScale, wholeFactor},
        {"GDK_SCALE", sources.gdkScale, wholeFactor},
        {"Xft.dpi", sources.xftDpi, dpiFactor},
    };
    for (const auto& step : steps) {
        if (!step.value)
            continue;
        if (const int factor = step.factor(*step.value)) {
            choice.scale = factor;
            return choice;
        }
        choice.warnings.push_back(warning(step.name, *step.value));
    }
    return choice;
}

int fitScale(int scale, int width, int height, int screenWidth, int screenHeight)
{
    while (
        scale > 1 &&
        (static_cast<long long>(width) * scale > screenWidth || static_cast<long long>(height) * scale > screenHeight))
        --scale;
    return scale;
}
