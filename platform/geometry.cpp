// Rectangles on the screen: where two meet, whether a point is inside, and a short list of
// changed areas that merges what touches.
#include "platform/geometry.h"

#include <algorithm>

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool ClipEmpty(const Rect& clip) {
    return clip.left >= clip.right || clip.top >= clip.bottom;
}

void AddArea(std::vector<Rect>& areas, Rect area, std::size_t capacity) {
    auto join = [](const Rect& a, const Rect& b) {
        return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    };
    if (ClipEmpty(area)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = areas.begin(); it != areas.end(); ++it) {
            if (it->left > area.right || area.left > it->right || it->top > area.bottom ||
                area.top > it->bottom)
                continue;
            area = join(area, *it);
            areas.erase(it);
            merged = true;
            break;
        }
    }
    areas.push_back(area);
    if (areas.size() > capacity) {
        // Many small changes: one area around them all is as good.
        Rect all = areas.front();
        for (const Rect& other : areas) all = join(all, other);
        areas.assign(1, all);
    }
}

bool Contains(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}
