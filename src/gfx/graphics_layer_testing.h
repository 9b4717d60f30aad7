// Test hooks of the X11 form: which path shows the surface.
#pragma once

// Before openScreen: show the surface through plain XPutImage even where
// MIT-SHM would work, as on a remote display.
void forcePlainPutImage(bool plain);

// True while the open window is shown through a MIT-SHM segment.
bool sharedMemoryInUse();
