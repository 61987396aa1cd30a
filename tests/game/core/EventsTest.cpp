/*
 * Tests the bus that hands a raised record to the listeners registered for that record's class.
 * Probes append to one shared call log, so a single comparison shows who was called, in which
 * order and at which nesting depth. The tests go from registering and removing, through changes
 * and failures in the middle of a raise, to listeners that are destroyed while registered. The bus
 * is one instance for the whole process, so the fixture resets it before and after each test.
 */
#include "game/core/Events.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {

// The depth tells an outer raise from one made inside a listener. Actions that raise again do so
// only at depth 0, which keeps them from recursing without end.
struct Ping : GameEvent {
    explicit Ping(int depth = 0) : depth(depth) {}
    int depth;
};

struct BasePing : GameEvent {};
struct DerivedPing : BasePing {};

using CallLog = std::vector<std::string>;

// Writes its name and the record's depth; runs an optional action when called.
struct Probe {
    Probe(std::string name, CallLog& log) : name(std::move(name)), log(&log) {}

    void OnPing(Ping& record) {
        // Logged before the action runs, so a call still shows when its action throws, and stands
        // ahead of the calls a nested raise makes.
        log->push_back(name + std::to_string(record.depth));
        if (action) {
            action(record);
        }
    }
    void OnPingAgain(Ping&) { log->push_back(name + "'"); }
    void OnBase(BasePing&) { log->push_back(name + ":base"); }
    void OnDerived(DerivedPing&) { log->push_back(name + ":derived"); }

    std::string name;
    CallLog* log;
    std::function<void(Ping&)> action;
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override { Events::ResetForTests(); }
    void TearDown() override { Events::ResetForTests(); }

    // Bound when the fixture is constructed, which is before SetUp resets the bus, so the reset
    // has to leave this same instance usable.
    Events& bus = Events::instance();
    CallLog log;
};

TEST_F(EventsTest, SameTargetAndMethodTwiceIsOneListener) {
    Probe a("a", log);
    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&a, &Probe::OnPing);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"a0"}));
    EXPECT_EQ(bus.ListenerCount<Ping>(), 1u);

    // One removal undoes both registrations, since the second had added nothing. An emptied chain
    // takes its entry with it.
    bus.RemoveListener(&a, &Probe::OnPing);
    EXPECT_FALSE(bus.HasEntry<Ping>());
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"a0"}));
}

TEST_F(EventsTest, SeparateTargetsAndMethodsAreSeparateListenersInRegistrationOrder) {
    Probe a("a", log), b("b", log), c("c", log);
    // Registered as b, a, c so that the order of registration cannot pass for the order of names.
    bus.AddListener(&b, &Probe::OnPing);
    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&a, &Probe::OnPingAgain);
    bus.AddListener(&c, &Probe::OnPing);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"b0", "a0", "a'", "c0"}));
}

TEST_F(EventsTest, LastRemovalDropsTheEntryAndRegisteringAgainStartsANewChain) {
    Probe a("a", log), b("b", log), never("never", log);
    // Removing from a class without listeners must not leave an empty entry behind.
    bus.RemoveListener(&never, &Probe::OnPing);
    EXPECT_FALSE(bus.HasEntry<Ping>());

    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&b, &Probe::OnPing);
    bus.RemoveListener(&a, &Probe::OnPing);
    // Removing a stranger from a chain in use must leave b, the remaining listener, in place.
    bus.RemoveListener(&never, &Probe::OnPing);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"b0"}));

    bus.RemoveListener(&b, &Probe::OnPing);
    EXPECT_FALSE(bus.HasEntry<Ping>());

    log.clear();
    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&b, &Probe::OnPing);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"a0", "b0"}));
}

TEST_F(EventsTest, DeliversByExactRunTimeClassOnly) {
    Probe p("p", log);
    bus.AddListener(&p, &Probe::OnBase);
    bus.AddListener(&p, &Probe::OnDerived);

    DerivedPing derived;
    // The static type is the common base, but the bus goes by the object's own class, so OnDerived
    // is called and OnBase is not.
    GameEvent& asBase = derived;
    bus.Raise(asBase);
    EXPECT_EQ(log, (CallLog{"p:derived"}));

    log.clear();
    bus.Raise(BasePing{});
    EXPECT_EQ(log, (CallLog{"p:base"}));

    log.clear();
    bus.RemoveListener(&p, &Probe::OnDerived);
    // OnBase is still registered at this point; a derived record does not fall back to it.
    bus.Raise(DerivedPing{});
    EXPECT_TRUE(log.empty());
}

// A handler declared in a second base: the listener is the same whichever pointer type names the
// object, and the handler runs on the right sub-object.
TEST_F(EventsTest, HandlerOfABaseClassIsIdentifiedByTheObject) {
    // A polymorphic first base with data of its own pushes the Probe part away from the start of
    // Both. The pointers &both and static_cast<Probe*>(&both) then hold different addresses, and
    // comparing them raw would register the object twice.
    struct Other {
        virtual ~Other() = default;
        int padding = 0;
    };
    struct Both : Other, Probe {
        explicit Both(CallLog& log) : Probe("both", log) {}
    };
    Both both(log);
    bus.AddListener(&both, &Probe::OnPing);
    bus.AddListener(static_cast<Probe*>(&both), &Probe::OnPing);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"both0"}));

    bus.RemoveListener(static_cast<Probe*>(&both), &Probe::OnPing);
    EXPECT_FALSE(bus.HasEntry<Ping>());
}

TEST_F(EventsTest, RaiseUsesTheChainAsItStoodWhenItBegan) {
    Probe self("s", log), remover("r", log), later("l", log), adder("a", log), added("n", log);
    // Three listeners edit the chain while it is being walked: one removes itself, one removes a
    // listener not yet reached, and one adds a new one.
    self.action = [&](Ping&) { bus.RemoveListener(&self, &Probe::OnPing); };
    remover.action = [&](Ping&) { bus.RemoveListener(&later, &Probe::OnPing); };
    adder.action = [&](Ping&) { bus.AddListener(&added, &Probe::OnPing); };
    bus.AddListener(&self, &Probe::OnPing);
    bus.AddListener(&remover, &Probe::OnPing);
    bus.AddListener(&adder, &Probe::OnPing);
    bus.AddListener(&later, &Probe::OnPing);

    bus.Raise(Ping{});
    // The first raise ignores all three edits: l is still called although r has removed it, and n
    // is not called yet.
    EXPECT_EQ(log, (CallLog{"s0", "r0", "a0", "l0"}));

    log.clear();
    bus.Raise(Ping{});
    // Now s and l are gone and n stands at the end. The adder registers n a second time here,
    // which changes nothing.
    EXPECT_EQ(log, (CallLog{"r0", "a0", "n0"}));
}

TEST_F(EventsTest, NestedRaiseOfTheSameClassIsDeliveredCompletelyFirst) {
    Probe a("a", log), b("b", log);
    a.action = [&](Ping& record) {
        if (record.depth == 0) {
            bus.Raise(Ping{1});
        }
    };
    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&b, &Probe::OnPing);
    bus.Raise(Ping{});
    // The inner raise reaches both listeners, a1 and b1, before the outer one moves on to b0.
    EXPECT_EQ(log, (CallLog{"a0", "a1", "b1", "b0"}));
}

// The inner raise begins after the outer listener changed the chain, so it sees the change; the
// outer raise still does not.
TEST_F(EventsTest, NestedRaiseSeesChangesMadeBeforeItBegan) {
    Probe a("a", log), b("b", log), c("c", log);
    a.action = [&](Ping& record) {
        if (record.depth == 0) {
            bus.RemoveListener(&b, &Probe::OnPing);
            bus.AddListener(&c, &Probe::OnPing);
            bus.Raise(Ping{1});
        }
    };
    bus.AddListener(&a, &Probe::OnPing);
    bus.AddListener(&b, &Probe::OnPing);
    bus.Raise(Ping{});
    // The inner raise walks the edited chain of a and c. The outer one then finishes its own chain
    // of a and b, so b0 comes last although b was removed before c1.
    EXPECT_EQ(log, (CallLog{"a0", "a1", "c1", "b0"}));
}

TEST_F(EventsTest, AListenerFailureReachesTheRaiserAndStopsThatDelivery) {
    Probe thrower("t", log), after("b", log);
    thrower.action = [](Ping&) { throw std::runtime_error("listener failed"); };
    bus.AddListener(&thrower, &Probe::OnPing);
    bus.AddListener(&after, &Probe::OnPing);

    // The exception passes through Raise to the caller and the listener behind the thrower is
    // skipped. The chain itself is unharmed, as the next raise shows.
    EXPECT_THROW(bus.Raise(Ping{}), std::runtime_error);
    EXPECT_EQ(log, (CallLog{"t0"}));

    bus.RemoveListener(&thrower, &Probe::OnPing);
    log.clear();
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"b0"}));
}

TEST_F(EventsTest, ListenerWithoutTargetOrHandlerIsRefusedWithAMessage) {
    eng::Log::Capture capture;
    Probe* nobody = nullptr;
    bus.AddListener(nobody, &Probe::OnPing);
    Probe a("a", log);
    // The cast gives the null handler a type, from which the record class can be deduced; a bare
    // nullptr has none.
    bus.AddListener(&a, static_cast<void (Probe::*)(Ping&)>(nullptr));
    EXPECT_FALSE(bus.HasEntry<Ping>());
    EXPECT_TRUE(capture.contains("no target object or no handler"));
}

// The last listener leaves and another arrives while the raise still walks the old chain; the
// edits stand even though the listener then fails.
TEST_F(EventsTest, EditsDuringARaiseStandWhenTheChainEmptiesAndTheListenerThrows) {
    Probe only("o", log), next("n", log);
    only.action = [&](Ping&) {
        bus.RemoveListener(&only, &Probe::OnPing);
        EXPECT_FALSE(bus.HasEntry<Ping>());
        bus.AddListener(&next, &Probe::OnPing);
        bus.Raise(Ping{1});
        throw std::runtime_error("after editing");
    };
    bus.AddListener(&only, &Probe::OnPing);
    EXPECT_THROW(bus.Raise(Ping{}), std::runtime_error);
    // The inner raise finds only the new listener, giving n1. The outer raise ends with the
    // exception, and nothing it does on the way out may undo the new registration.
    EXPECT_EQ(log, (CallLog{"o0", "n1"}));

    log.clear();
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"n0"}));
    EXPECT_EQ(bus.ListenerCount<Ping>(), 1u);
}

template <int N>
struct Numbered : GameEvent {};

struct NumberedProbe {
    template <int N>
    void On(Numbered<N>&) {
        hits.push_back(N);
    }
    std::vector<int> hits;
};

// More record classes than the bus keeps at hand, each raised once before it has a listener: every
// record still reaches exactly its own class's listener.
TEST_F(EventsTest, EveryRecordClassReachesOnlyItsOwnListenersAmongMany) {
    constexpr int kClasses = 150;
    std::vector<NumberedProbe> probes(kClasses);
    // Calls fn once for every number from 0 to 149, in ascending order. Each number arrives as an
    // integral_constant, whose value is part of its type, so the lambdas below can use n as a
    // template argument.
    auto forEachClass = [](auto&& fn) {
        [&]<int... N>(std::integer_sequence<int, N...>) {
            (fn(std::integral_constant<int, N>{}), ...);
        }
        (std::make_integer_sequence<int, kClasses>{});
    };
    // Nobody listens yet. If the bus remembers that a class had no listener, the registrations in
    // the next line must replace that answer.
    forEachClass([&](auto n) { bus.Raise(Numbered<n>{}); });
    forEachClass([&](auto n) { bus.AddListener(&probes[n], &NumberedProbe::On<n>); });
    forEachClass([&](auto n) { bus.Raise(Numbered<n>{}); });
    // Raises from 149 down to 0, so the classes also come in an order other than that of
    // registration.
    forEachClass([&](auto n) { bus.Raise(Numbered<kClasses - 1 - n>{}); });
    for (int n = 0; n < kClasses; ++n) {
        // Two raises came after registration, hence exactly two hits. A record sent to the wrong
        // probe would make that probe's list longer.
        EXPECT_EQ(probes[n].hits, (std::vector<int>{n, n})) << "class " << n;
    }

    forEachClass([&](auto n) { bus.RemoveListener(&probes[n], &NumberedProbe::On<n>); });
    forEachClass([&](auto n) { bus.Raise(Numbered<n>{}); });
    EXPECT_EQ(probes[7].hits.size(), 2u);
    EXPECT_FALSE(bus.HasEntry<Numbered<7>>());
}

struct SceneProbe : eng::Object {
    explicit SceneProbe(CallLog& log) : log(&log) {}
    void OnPing(Ping&) { log->push_back("scene"); }
    CallLog* log;
};

// Engine objects that are destroyed without unregistering must neither be called nor block a new
// object that gets the same address.
TEST_F(EventsTest, EngineObjectDestroyedWithoutUnregisteringIsSkippedAndForgotten) {
    // The optional reuses its own storage, so the object built after a reset gets the address of
    // the destroyed one.
    std::optional<SceneProbe> slot;
    slot.emplace(log);
    bus.AddListener(&*slot, &SceneProbe::OnPing);
    slot.reset();
    slot.emplace(log);
    bus.AddListener(&*slot, &SceneProbe::OnPing);
    // The second object must not be taken for a repeat of the first because of the equal address,
    // and the dead registration must not be counted beside it.
    EXPECT_EQ(bus.ListenerCount<Ping>(), 1u);
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"scene"}));

    eng::Log::Capture capture;
    slot.reset();
    // This raise finds only a dead listener: it calls nothing, drops the entry and reports the
    // object that never unregistered.
    bus.Raise(Ping{});
    EXPECT_EQ(log, (CallLog{"scene"}));
    EXPECT_FALSE(bus.HasEntry<Ping>());
    EXPECT_TRUE(capture.contains("without unregistering"));
}

}  // namespace
