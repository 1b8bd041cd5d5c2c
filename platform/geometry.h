// Rectangles on the screen: the few operations every floor of the platform needs.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/platform.h"

Rect Intersect(const Rect& a, const Rect& b);
bool ClipEmpty(const Rect& clip);
bool Contains(const Rect& rect, int x, int y);
// Adds an area to a list of areas that neither overlap nor touch, merging as needed;
// past `capacity` areas, all become the one around them.
void AddArea(std::vector<Rect>& areas, Rect area, std::size_t capacity);
