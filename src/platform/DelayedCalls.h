// Calls of a component's method by its name after a delay in game time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Handle.h"

namespace zel {

class Component;

class DelayedCalls {
  public:
    void schedule(Component& owner, const std::string& name, double dueTime);
    void cancel(const Component& owner, const std::string& name);
    bool pending(const Component& owner, const std::string& name) const;
    // Runs, in order of due time (then of scheduling), every call due by now that was
    // scheduled before this tick; calls whose component is gone are dropped.
    void tick(double now);
    std::size_t size() const { return calls_.size(); }

  private:
    struct Call {
        Handle<Component> owner;
        std::string name;
        double due;
        std::uint64_t seq;
    };
    std::vector<Call> calls_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace zel
