#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/Disposable.h"
#include "engine/fx/FxDriver.h"

namespace eng {

// The value of streams that carry no data (a collection's reset).
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// One subscription's end of a stream: the calls a source makes, each only while the subscription is
// live (not disposed, its owner not destroyed). A callback that throws is logged; the stream goes on.
template <class T>
struct Observer {
    std::shared_ptr<detail::DisposeState> state;
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    bool live() const { return state->live(); }
    void next(const T& value) const {
        if (state->live() && onNext) {
            detail::guarded("a subscriber", [&] { onNext(value); });
        }
    }
    // The last call: the subscription is disposed after it.
    void complete() const {
        if (!state->live()) {
            return;
        }
        if (onCompleted) {
            detail::guarded("a subscriber's completion", onCompleted);
        }
        state->dispose();
    }
};

// A stream of values that can be subscribed to. Each subscription is its own: a timer subscribed to
// twice runs twice. Everything runs on the main thread, in the frame phase its source names.
template <class T>
class Observable {
public:
    using Source = std::function<void(const Observer<T>&)>;

    // A stream that never emits.
    Observable() = default;
    explicit Observable(Source source) : source_(std::move(source)) {}

    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        auto state = std::make_shared<detail::DisposeState>();
        if (source_) {
            source_(Observer<T>{state, std::move(onNext), std::move(onCompleted)});
        }
        return Disposable(std::move(state));
    }

    // Every `frames` frames from the subscription, the latest value if one came since the last sample.
    Observable SampleFrame(int frames) const {
        frames = atLeastOneFrame(frames, "SampleFrame");
        Source up = source_;
        return Observable([up, frames](const Observer<T>& down) {
            auto latest = std::make_shared<std::optional<T>>();
            if (up) {
                up(Observer<T>{down.state, [latest](const T& v) { *latest = v; },
                               [down] { down.complete(); }});
            }
            const std::int64_t first = Time::frameCount();
            detail::FxDriver::get().addTick(
                detail::TickPhase::Update, down.state, [down, latest, first, frames] {
                    if ((Time::frameCount() - first) % frames == 0 && latest->has_value()) {
                        T value = std::move(**latest);
                        latest->reset();
                        down.next(value);
                    }
                });
        });
    }

    // Each value (and the end) `frames` frames after it came, in the update phase of that frame.
    Observable DelayFrame(int frames) const {
        frames = std::max(frames, 0);
        Source up = source_;
        return Observable([up, frames](const Observer<T>& down) {
            struct Pending {
                std::int64_t due;
                std::optional<T> value;  // none: the end
            };
            auto queue = std::make_shared<std::deque<Pending>>();
            // The source's end must not end this subscription before the delayed values are out, so
            // the source gets a subscription of its own, disposed with this one.
            auto upstream = std::make_shared<detail::DisposeState>();
            down.state->addAction([upstream] { upstream->dispose(); });
            if (up) {
                up(Observer<T>{upstream,
                               [queue, frames](const T& v) {
                                   queue->push_back({Time::frameCount() + frames, v});
                               },
                               [queue, frames] {
                                   queue->push_back({Time::frameCount() + frames, std::nullopt});
                               }});
            }
            detail::FxDriver::get().addTick(detail::TickPhase::Update, down.state, [down, queue] {
                while (!queue->empty() && queue->front().due <= Time::frameCount() && down.live()) {
                    Pending p = std::move(queue->front());
                    queue->pop_front();
                    p.value ? down.next(*p.value) : down.complete();
                }
            });
        });
    }

private:
    static int atLeastOneFrame(int frames, const char* what) {
        if (frames < 1) {
            Log::warning(std::string(what) + ": " + std::to_string(frames) + " frames; 1 is used");
            return 1;
        }
        return frames;
    }

    Source source_;
};

namespace detail {

// The subscribers of a hot source (a property, a collection), called in the order they subscribed.
template <class T>
class Subject {
public:
    void add(Observer<T> observer) {
        if (emitting_ == 0) {
            prune();
        }
        observers_.push_back(std::make_shared<Observer<T>>(std::move(observer)));
    }

    // Subscribers added during the call wait for the next value.
    void next(const T& value) {
        ++emitting_;
        const std::size_t count = observers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Observer<T>> o = observers_[i];
            o->next(value);
        }
        if (--emitting_ == 0) {
            prune();
        }
    }

private:
    void prune() {
        std::erase_if(observers_, [](const std::shared_ptr<Observer<T>>& o) { return o->state->disposed(); });
    }

    std::vector<std::shared_ptr<Observer<T>>> observers_;
    int emitting_ = 0;
};

}  // namespace detail

}  // namespace eng
