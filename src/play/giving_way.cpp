// Giving way: the flag that lets the pass after cut-short work skip its pause.
#include "play/giving_way.h"

#include <utility>

#include "gfx/graphics_layer.h"

namespace {

bool gaveWay = false;

} // namespace

bool giveWayToInput()
{
    const bool waits = pressWaiting();
    gaveWay = gaveWay || waits;
    return waits;
}

void noteGaveWay()
{
    gaveWay = true;
}

bool workGaveWay()
{
    return std::exchange(gaveWay, false);
}
