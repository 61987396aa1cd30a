#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;

struct RoutineRecord {
    Routine::Handle handle;
    std::weak_ptr<ObjectHandle> owner;
    Component* ownerComponent = nullptr;
    bool running = false;
    bool finished = false;
    std::int64_t suspendedFrame = 0;  // waits that end after Update count from the frame after this
};

// Runs the delayed calls by name and the routines of every component.
class Scheduler {
public:
    ~Scheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& routine);
    void stopAll(const Component& owner);

    void invoke(Component& target, std::string_view method, double due, float rate);
    void cancelInvoke(const Component& target);
    void cancelInvoke(const Component& target, std::string_view method);
    bool isInvoking(const Component& target) const;
    bool isInvoking(const Component& target, std::string_view method) const;

    // Called by the frame loop at the matching point of the frame.
    void runInvokes(double gameTime);
    void resume(WaitKind phase, double gameTime, double realTime);
    void sweep();

    std::size_t routineCount() const;

private:
    struct InvokeEntry {
        std::weak_ptr<ObjectHandle> target;
        const Component* targetComponent = nullptr;
        std::string method;
        double due = 0;
        float rate = 0;
        std::uint64_t order = 0;
        bool cancelled = false;
    };
    void step(const std::shared_ptr<RoutineRecord>& record);
    void finish(RoutineRecord& record);

    std::vector<std::shared_ptr<RoutineRecord>> routines_;
    std::vector<InvokeEntry> invokes_;
    std::uint64_t invokeOrder_ = 0;
};

}  // namespace eng
