// The accessibility tree inside the platform, the top floor beside the desktop: publishing it
// to a back end that wants it, its text forms (JSON for the page, an outline for tests) and
// what the platform itself says when the tree changes.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// The message loop is about to wait: when something was composed or the focus moved since
// the last time, and the back end wants the tree, the tree is made again and handed over
// if it differs, with what changed in words (the platform's and the program's).
void PublishAccessibility();
// Something was composed: the tree may have changed.
void NoteScreenComposed();
// What the platform says of a change by itself: a question box that opened, the button
// bar's new text.
std::vector<std::string> PlatformNarration(const AccessibleNode& before,
                                           const AccessibleNode& after);
// The tree and what was said, as one JSON object {"tree": …, "said": […]}, for the page.
std::string AccessibilityJson(const AccessibleNode& tree, const std::vector<std::string>& said);
// The tree as indented lines ("- role "name" value [states] @l,t,r,b"), for tests to compare.
std::string AccessibilityOutline(const AccessibleNode& tree);
const char* AccessibleRoleName(AccessibleRole role);
void ResetAccessibility();
