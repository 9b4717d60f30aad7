// The play aids: the one instance, and what of it each frame shows.
#include "play/play_aids.h"

PlayAids playAids;

AidsOnScreen aidsOnScreen()
{
    const FrameAids& frame = playAids.frame;
    return {
        .hintColumn = frame.hintColumn,
        .help = frame.overlay == Overlay::Help ? &frame.help : nullptr,
        .chooser = frame.overlay == Overlay::Chooser ? &playAids.run.chooser.content : nullptr,
        .newLevel = frame.overlay == Overlay::NewLevel ? &frame.newLevel : nullptr,
        .answer = frame.answer,
        .makingLevel = frame.makingLevel,
    };
}

bool closeOverlay()
{
    return takeOff(playAids.frame.overlay);
}
