#include "DelayedCalls.h"

#include <algorithm>

#include "Component.h"

namespace zel {

void DelayedCalls::schedule(Component& owner, const std::string& name, double dueTime) {
    calls_.push_back({Handle<Component>(owner), name, dueTime, nextSeq_++});
}

void DelayedCalls::cancel(const Component& owner, const std::string& name) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.owner.key() == &owner && (name.empty() || c.name == name);
    });
}

bool DelayedCalls::pending(const Component& owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner.key() == &owner && (name.empty() || c.name == name);
    });
}

void DelayedCalls::tick(double now) {
    std::uint64_t horizon = nextSeq_;
    std::vector<Call> due;
    std::erase_if(calls_, [&](const Call& c) {
        // Game time is a sum of frame times: a small tolerance keeps rounding from costing a frame.
        if (c.seq >= horizon || c.due > now + 1e-6) return false;
        due.push_back(c);
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Call& c : due) {
        // Held while it runs: the call may free it (a scene reload).
        if (auto owner = c.owner.lock()) owner->call(c.name);
    }
}

}  // namespace zel
