// Test hooks of the X11 form: which path shows the surface, and how large.
#pragma once

// Before openScreen: show the surface through plain XPutImage even where
// MIT-SHM would work, as on a remote display.
void forcePlainPutImage(bool plain);

// True while the open window is shown through a MIT-SHM segment.
bool sharedMemoryInUse();

// The factor by which the open window shows the surface; 0 without one.
int windowScale();
