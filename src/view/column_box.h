// The box outline around a column, as the selection and the hint draw it.
#pragma once

#include <cstdint>

// The selection box's rectangle around column s, as a box outline.
void drawColumnBox(int s, std::uint32_t colour);
