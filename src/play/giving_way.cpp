// Giving way: the flag that lets the pass after cut-short work skip its
// pause, and the key such work took to look at.
#include "play/giving_way.h"

#include <utility>

#include "gfx/graphics_layer.h"

namespace {

bool gaveWay = false;
std::string heldKey;

} // namespace

bool giveWayToInput()
{
    const bool waits = !heldKey.empty() || pressWaiting();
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

void holdKey(std::string key)
{
    heldKey = std::move(key);
    gaveWay = true;
}

std::string takeHeldKey()
{
    return std::exchange(heldKey, {});
}
