// The whole factor by which the window shows the surface on a HiDPI screen,
// and where it comes from: $FARBSTAPEL_SCALE, else $GDK_SCALE, else the
// Xft.dpi resource over 96, rounded, else 1. A value that gives no factor
// from 1 to MaxScale is named in a warning and the next source is asked; a
// factor whose window would not fit on the screen is lowered until it does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int MaxScale = 4;

// What each source holds; nullopt where it is not set at all.
struct ScaleSources {
    std::optional<std::string> farbstapelScale;
    std::optional<std::string> gdkScale;
    std::optional<std::string> xftDpi;
};

struct ScaleChoice {
    int scale = 1;
    std::vector<std::string> warnings; // one line each, for standard error
};

// The two environment variables as they are set now.
ScaleSources scaleVariables();

ScaleChoice chooseScale(const ScaleSources& sources);

// The largest factor up to scale at which width x height, scaled, fits on a
// screen of screenWidth x screenHeight; 1 when even that does not fit.
int fitScale(int scale, int width, int height, int screenWidth, int screenHeight);
