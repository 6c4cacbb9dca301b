#include "Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace tools {

namespace {

using Placed = std::vector<std::pair<size_t, IntRect>>;

struct Layout {
    int width = 0;
    int height = 0;
    Placed placed;
    long area() const { return static_cast<long>(width) * height; }
};

bool contains(const IntRect& a, const IntRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

bool overlaps(const IntRect& a, const IntRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// Places as many of `order` (boxes already padded) as fit on a w x h page; returns the placed ones.
Placed fill(const std::vector<size_t>& order, const std::vector<IntRect>& boxes, int w, int h,
            MaxRectsBin::Rule rule) {
    MaxRectsBin bin(w, h, rule);
    Placed placed;
    for (size_t i : order) {
        IntRect r;
        if (bin.insert(boxes[i].w, boxes[i].h, r))
            placed.emplace_back(i, r);
    }
    return placed;
}

// The page of least area holding every box of `order`: for each width, the boxes are packed low
// on a page of the largest height and the page is cut to what they reach. False when they do not
// all fit on one page of the largest size.
bool smallestPage(const std::vector<size_t>& order, const std::vector<IntRect>& boxes, const PackOptions& o,
                  Layout& best) {
    long area = 0;
    int widest = 0, tallest = 0;
    for (size_t i : order) {
        area += static_cast<long>(boxes[i].w) * boxes[i].h;
        widest = std::max(widest, boxes[i].w);
        tallest = std::max(tallest, boxes[i].h);
    }
    const auto side = [&o](long v) {
        return std::min(o.maxSide, std::max(o.minSide, roundUp(static_cast<int>(v), o.sideStep)));
    };
    if (area > static_cast<long>(o.maxSide) * o.maxSide || (order.size() > 1 && area > o.maxArea))
        return false;
    bool found = false;
    for (int w = side(widest); w <= o.maxSide; w += o.sideStep) {
        const int lowest = std::max(side(tallest), side((area + w - 1) / w));
        if (found && static_cast<long>(w) * lowest >= best.area())
            continue;  // not even a perfect packing at this width would be smaller
        Placed placed = fill(order, boxes, w, o.maxSide, MaxRectsBin::Rule::BottomLeft);
        if (placed.size() != order.size())
            continue;
        int reached = 0;
        for (const auto& entry : placed) reached = std::max(reached, entry.second.y + entry.second.h);
        const int h = side(reached);
        if (!found || static_cast<long>(w) * h < best.area()) {
            best = {w, h, std::move(placed)};
            found = true;
        }
    }
    return found && (order.size() == 1 || best.area() <= o.maxArea);
}

// The next page of several: of the shapes within the area limit, the one that holds the most
// of `order` (largest first), filled densely. A frame larger than the limit has a page of its own.
Placed fillNextPage(const std::vector<size_t>& order, const std::vector<IntRect>& boxes,
                    const PackOptions& o) {
    const IntRect& first = boxes[order.front()];
    if (static_cast<long>(first.w) * first.h > o.maxArea)
        return fill({order.front()}, boxes, o.maxSide, o.maxSide, MaxRectsBin::Rule::BestShortSideFit);
    Placed best;
    long bestArea = 0;
    for (int w = roundUp(first.w, o.sideStep); w <= o.maxSide; w += 16 * o.sideStep) {
        const int h = std::min<long>(o.maxSide, o.maxArea / w / o.sideStep * o.sideStep);
        Placed placed = fill(order, boxes, w, h, MaxRectsBin::Rule::BestShortSideFit);
        long area = 0;
        for (const auto& entry : placed) area += static_cast<long>(entry.second.w) * entry.second.h;
        if (area > bestArea) {
            bestArea = area;
            best = std::move(placed);
        }
    }
    if (best.empty())
        return fill({order.front()}, boxes, o.maxSide, o.maxSide, MaxRectsBin::Rule::BestShortSideFit);
    return best;
}

}  // namespace

MaxRectsBin::MaxRectsBin(int width, int height, Rule rule) : rule_(rule) {
    free_.push_back({0, 0, width, height});
}

bool MaxRectsBin::insert(int w, int h, IntRect& placed) {
    // Best short side fit scores the leftover of the free rectangle; bottom-left scores the
    // box's bottom edge, then its left edge.
    long bestFirst = LONG_MAX, bestSecond = LONG_MAX;
    const IntRect* best = nullptr;
    for (const auto& f : free_) {
        if (f.w < w || f.h < h)
            continue;
        long first, second;
        if (rule_ == Rule::BestShortSideFit) {
            const int dw = f.w - w, dh = f.h - h;
            first = std::min(dw, dh);
            second = std::max(dw, dh);
        } else {
            first = f.y + h;
            second = f.x;
        }
        if (first < bestFirst || (first == bestFirst && second < bestSecond)) {
            bestFirst = first;
            bestSecond = second;
            best = &f;
        }
    }
    if (!best)
        return false;
    placed = {best->x, best->y, w, h};
    split(placed);
    prune();
    return true;
}
void MaxRectsBin::split(const IntRect& used) {
    std::vector<IntRect> next;
    for (const auto& f : free_) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x)
            next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y)
            next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_ = std::move(next);
}

void MaxRectsBin::prune() {
    for (size_t i = 0; i < free_.size(); ++i) {
        for (size_t j = 0; j < free_.size(); ++j) {
            if (i == j)
                continue;
            if (contains(free_[j], free_[i])) {
                free_.erase(free_.begin() + static_cast<long>(i));
                --i;
                break;
            }
        }
    }
}

bool packFrames(const std::vector<IntRect>& sizes, const PackOptions& o, std::vector<PackedPage>& pages) {
    pages.clear();
    // Each frame takes its size plus the padding, half of it on every side, so frames at the page
    // edges keep room for their extrusion too.
    std::vector<IntRect> boxes;
    for (const auto& s : sizes) {
        boxes.push_back({0, 0, s.w + o.padding, s.h + o.padding});
        if (boxes.back().w > o.maxSide || boxes.back().h > o.maxSide)
            return false;
    }
    // Largest first: the usual order for MaxRects, tall-and-wide boxes are hard to place late.
    std::vector<size_t> remaining(sizes.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    std::stable_sort(remaining.begin(), remaining.end(), [&](size_t a, size_t b) {
        const int ma = std::max(boxes[a].w, boxes[a].h), mb = std::max(boxes[b].w, boxes[b].h);
        if (ma != mb)
            return ma > mb;
        return boxes[a].w * boxes[a].h > boxes[b].w * boxes[b].h;
    });

    while (!remaining.empty()) {
        Layout layout;
        if (!smallestPage(remaining, boxes, o, layout)) {
            // More than one page: fill a page densely, then cut it to what it holds.
            Placed placed = fillNextPage(remaining, boxes, o);
            if (placed.empty())
                return false;
            std::vector<size_t> onPage;
            int width = 0, height = 0;
            for (const auto& entry : placed) {
                onPage.push_back(entry.first);
                width = std::max(width, roundUp(entry.second.x + entry.second.w, o.sideStep));
                height = std::max(height, roundUp(entry.second.y + entry.second.h, o.sideStep));
            }
            if (!smallestPage(onPage, boxes, o, layout))
                layout = {width, height, std::move(placed)};
        }
        PackedPage page;
        page.width = layout.width;
        page.height = layout.height;
        std::vector<bool> done(sizes.size(), false);
        for (const auto& [i, r] : layout.placed) {
            page.placements.push_back({i, r.x + o.padding / 2, r.y + o.padding / 2});
            done[i] = true;
        }
        std::sort(page.placements.begin(), page.placements.end(),
                  [](const auto& a, const auto& b) { return a.index < b.index; });
        pages.push_back(std::move(page));
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(), [&](size_t i) { return done[i]; }),
                        remaining.end());
    }
    return true;
}

}  // namespace tools
