#include "Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace tools {

namespace {

bool contains(const IntRect& a, const IntRect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

bool overlaps(const IntRect& a, const IntRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Page sizes tried in order: square-ish powers of two, the wider side first.
std::vector<std::pair<int, int>> pageSizes(const PackOptions& o) {
    std::vector<std::pair<int, int>> sizes;
    for (int s = o.minSide; s <= o.maxSide; s *= 2) {
        sizes.emplace_back(s, s);
        if (s * 2 <= o.maxSide)
            sizes.emplace_back(s * 2, s);
    }
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return static_cast<long>(a.first) * a.second < static_cast<long>(b.first) * b.second;
    });
    return sizes;
}

// Places as many of `order` (boxes already padded) as fit on a w x h page; returns the placed ones.
std::vector<std::pair<size_t, IntRect>> fill(const std::vector<size_t>& order,
                                             const std::vector<IntRect>& boxes, int w, int h) {
    MaxRectsBin bin(w, h);
    std::vector<std::pair<size_t, IntRect>> placed;
    for (size_t i : order) {
        IntRect r;
        if (bin.insert(boxes[i].w, boxes[i].h, r))
            placed.emplace_back(i, r);
    }
    return placed;
}

}  // namespace

MaxRectsBin::MaxRectsBin(int width, int height) {
    free_.push_back({0, 0, width, height});
}

bool MaxRectsBin::insert(int w, int h, IntRect& placed) {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    const IntRect* best = nullptr;
    for (const auto& f : free_) {
        if (f.w < w || f.h < h)
            continue;
        const int dw = f.w - w, dh = f.h - h;
        const int s = std::min(dw, dh), l = std::max(dw, dh);
        if (s < bestShort || (s == bestShort && l < bestLong)) {
            bestShort = s;
            bestLong = l;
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

    const auto candidates = pageSizes(o);
    while (!remaining.empty()) {
        long area = 0;
        for (size_t i : remaining) area += static_cast<long>(boxes[i].w) * boxes[i].h;
        std::vector<std::pair<size_t, IntRect>> placed;
        int pw = o.maxSide, ph = o.maxSide;
        bool all = false;
        for (auto [w, h] : candidates) {
            if (static_cast<long>(w) * h < area)
                continue;
            placed = fill(remaining, boxes, w, h);
            if (placed.size() == remaining.size()) {
                pw = w;
                ph = h;
                all = true;
                break;
            }
        }
        if (!all)
            placed = fill(remaining, boxes, pw, ph);
        if (placed.empty())
            return false;

        PackedPage page;
        page.width = pw;
        page.height = ph;
        std::vector<bool> done(sizes.size(), false);
        for (const auto& [i, r] : placed) {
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
