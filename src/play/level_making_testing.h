// Test hook of level making: the threads a level is made on, so that a test
// can show the same level from an ID on any number.
#pragma once

// 0, the default, is every core the machine has.
void setLevelMakingThreads(unsigned threads);
