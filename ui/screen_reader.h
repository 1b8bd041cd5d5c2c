// What the game adds to the platform's accessibility tree: what a board cell and the
// Completion picture mean, and what happened on the board in words.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// Hands the two hooks to the platform; start-up calls it once the board is loaded.
void StartScreenReader();
// "You won! One marble left." or "No more jumps: 12 marbles left.", from the game's records.
std::string EndingText();
// The hooks themselves (platform.h), for tests to call on trees of their own.
void DescribeForScreenReader(Window window, AccessibleNode* node);
void NarrateForScreenReader(const AccessibleNode& before, const AccessibleNode& after,
                            std::vector<std::string>* said);
