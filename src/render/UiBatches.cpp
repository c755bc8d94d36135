/*
 * Sorts rectangles into batches that share a kind and a sprite, then writes the batches out one
 * after another as instances, with a run describing each. Items are placed one at a time in
 * drawing order, and each placement looks only at the bounds of items already placed. Within a
 * batch the items keep their drawing order, so later ones still cover earlier ones.
 */
#include "UiBatches.h"

#include <algorithm>

namespace zel::render {

namespace {

struct Bounds {
    float minX, minY, maxX, maxY;

    static Bounds of(const UiInstance& q) {
        // Shapes draw a pixel beyond their rectangle for their soft edge.
        float grow = q.kind() == UiInstance::Shape ? 1.0f : 0.0f;
        return {q.rect.x - grow, q.rect.y - grow, q.rect.z + grow, q.rect.w + grow};
    }
    bool overlaps(const Bounds& o) const {
        // Strict comparisons: rectangles that merely share an edge do not overlap and can be
        // reordered.
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    void add(const Bounds& o) {
        minX = std::min(minX, o.minX);
        minY = std::min(minY, o.minY);
        maxX = std::max(maxX, o.maxX);
        maxY = std::max(maxY, o.maxY);
    }
};

struct Batch {
    UiInstance::Kind kind;
    std::string sprite;
    Bounds bounds;
    std::vector<std::size_t> items;
    std::vector<Bounds> itemBounds;

    bool takes(const UiItem& item) const {
        return kind == item.instance.kind() && sprite == item.sprite;
    }
    bool overlaps(const Bounds& b) const {
        // The box around the whole batch rejects most distant items cheaply; it also spans gaps
        // between items, so a hit must be confirmed item by item.
        if (!bounds.overlaps(b)) return false;
        return std::any_of(itemBounds.begin(), itemBounds.end(),
                           [&](const Bounds& o) { return o.overlaps(b); });
    }
};

// The first batch the item may join: after every batch of another kind holding something it
// overlaps, and not before a batch of its own kind holding something it overlaps.
std::size_t earliestBatch(const std::vector<Batch>& batches, const UiItem& item, const Bounds& b) {
    // Searched from the back, since the last batch overlapped sets the limit. With a panel in
    // batch 0 and its text in batch 1, a second panel clear of both gets 0 and joins the first,
    // while a panel over the text gets 2 and opens a new batch.
    for (std::size_t i = batches.size(); i-- > 0;) {
        if (!batches[i].overlaps(b)) continue;
        return batches[i].takes(item) ? i : i + 1;
    }
    return 0;
}

}  // namespace

void arrangeUiRuns(const std::vector<UiItem>& items, std::vector<UiInstance>& instances,
                   std::vector<UiRun>& runs) {
    std::vector<Batch> batches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiItem& item = items[i];
        Bounds b = Bounds::of(item.instance);
        std::size_t at = earliestBatch(batches, item, b);
        while (at < batches.size() && !batches[at].takes(item)) ++at;
        // No batch from the limit onward matches, so a new one goes last. Joining a later batch
        // than the limit is also correct, as nothing there overlaps the item.
        if (at == batches.size()) batches.push_back({item.instance.kind(), item.sprite, b, {}, {}});
        Batch& batch = batches[at];
        batch.bounds.add(b);
        batch.items.push_back(i);
        batch.itemBounds.push_back(b);
    }
    instances.clear();
    runs.clear();
    for (const Batch& batch : batches) {
        // The instance count before appending is the index of the run's first instance.
        runs.push_back({instances.size(), batch.items.size(), batch.kind, batch.sprite});
        for (std::size_t i : batch.items) instances.push_back(items[i].instance);
    }
}

}  // namespace zel::render
