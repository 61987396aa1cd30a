/*
 * Runs GET requests on worker threads and hands their results back through a queue. Get picks a
 * source by URL and starts a worker, which fetches, decodes a picture if asked to, and posts to
 * the finished queue; deliver, hooked into the engine's input phase, joins ended workers and runs
 * the callbacks. One State holds the sources, workers, queue and counters behind its lock. An
 * engine reset cancels and joins the workers and drops undelivered results, so their callbacks are
 * not called.
 */
#include "engine/core/WebRequest.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fstream>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {

struct Worker {
    std::thread thread;
    // Shared with the thread, which sets it as its last step, so deliver can pick out workers
    // whose join will hardly wait.
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

struct Finished {
    WebRequests::Done done;
    WebResponse response;
};

struct State {
    std::mutex lock;
    std::condition_variable idle;
    std::shared_ptr<WebSource> web;
    std::shared_ptr<WebSource> content;
    // Replaced at every reset: workers of an earlier engine see theirs set and post nothing.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::list<Worker> workers;
    std::deque<Finished> finished;
    // Counts workers that have not posted yet, while pending lasts until just before the callback.
    // A request refused for want of a web source is pending but never running.
    std::size_t running = 0;
    std::size_t pending = 0;
    std::weak_ptr<int> attached;
    Engine* engine = nullptr;

    ~State() { stop(); }

    // Cancels and joins every worker and drops what they found.
    void stop() {
        std::list<Worker> joining;
        {
            std::lock_guard guard(lock);
            cancelled->store(true);
            // Moved out so that the joins below happen without the lock: a worker needs it to
            // post, and joining while holding it would deadlock.
            joining = std::move(workers);
            workers.clear();
        }
        for (Worker& worker : joining) {
            worker.thread.join();
        }
        std::lock_guard guard(lock);
        finished.clear();
        running = 0;
        pending = 0;
        // The old flag stays true for whoever still holds it; requests made from now on share a
        // fresh one.
        cancelled = std::make_shared<std::atomic<bool>>(false);
    }
};

State& state() {
    // Built on first use, so the reset hook and early callers find it ready. Its destructor joins
    // the workers, since destroying a joinable std::thread ends the program.
    static State s;
    return s;
}

[[maybe_unused]] const bool resetRegistered = (Engine::addResetHook([] {
                                                   State& s = state();
                                                   // Must come before the guard: stop takes the same
                                                   // lock, which is not recursive.
                                                   s.stop();
                                                   std::lock_guard guard(s.lock);
                                                   s.web.reset();
                                                   s.content.reset();
                                               }),
                                               true);

void attachToEngine(State& s) {
    // The address alone does not prove the hook is in place, as a new engine may sit where the old
    // one was; the expired token gives that away.
    if (!Engine::exists() || (s.engine == &Engine::instance() && !s.attached.expired())) {
        return;
    }
    // The hook holds the token: when its engine goes, a new engine gets a hook of its own.
    auto token = std::make_shared<int>(0);
    s.attached = token;
    s.engine = &Engine::instance();
    s.engine->addPhaseHook(FramePhase::Input, [token] { WebRequests::deliver(); });
}

WebResponse run(WebSource& source, const std::string& url, WebResultKind kind,
                const std::atomic<bool>& cancelled) {
    WebResponse response;
    response.url = url;
    WebFetch fetched = source.fetch(url, cancelled);
    if (!fetched.error.empty()) {
        response.error = std::move(fetched.error);
        return response;
    }
    if (kind == WebResultKind::Text) {
        response.text = std::move(fetched.body);
        return response;
    }
    const std::vector<std::uint8_t> bytes(fetched.body.begin(), fetched.body.end());
    std::string error;
    response.picture = Picture::readBytes(bytes, url, error);
    if (!response.picture) {
        // A failed picture needs some error text, because WebResponse::ok() looks at nothing else.
        response.error = error.empty() ? url + ": not a picture" : error;
    }
    return response;
}

// The part of a URL that names the resource: without its query and fragment.
std::string withoutQuery(const std::string& url) {
    // With neither mark, find_first_of gives npos and the whole URL is kept; "a/b.txt?v=2#top"
    // becomes "a/b.txt".
    return url.substr(0, url.find_first_of("?#"));
}

// As a web server reads an escaped path; nothing for a broken escape.
std::optional<std::string> unescape(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both digits must exist: "%41" passes with i at 0 and size 3, while "%4" is refused.
        if (i + 2 >= path.size() || hexDigit(path[i + 1]) < 0 || hexDigit(path[i + 2]) < 0) {
            return std::nullopt;
        }
        // "%2E" gives 2 * 16 + 14 = 46, a full stop.
        out += static_cast<char>(hexDigit(path[i + 1]) * 16 + hexDigit(path[i + 2]));
        i += 2;
    }
    return out;
}

}  // namespace

ContentWebSource::ContentWebSource(std::filesystem::path root, std::size_t maxBytes)
    : root_(std::move(root)), maxBytes_(maxBytes) {}

WebFetch ContentWebSource::fetch(const std::string& url, const std::atomic<bool>& cancelled) {
    WebFetch result;
    const std::string raw = withoutQuery(url);
    // Escapes are read first, so that an escaped ".." or "/" is judged as what it names.
    const std::optional<std::string> unescaped = unescape(raw);
    const std::string path = unescaped.value_or(std::string());
    // A broken escape leaves path empty, but the first condition refuses it before isSafePath is
    // asked.
    if (!unescaped || raw.find(':') != std::string::npos || !Resources::isSafePath(path)) {
        result.error = url + ": not a path inside the content folder";
        return result;
    }
    // The same rule as the resource loader's: the content folder may itself be made of links.
    const std::filesystem::path file = root_ / path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.error = url + ": no such file";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body;
    char buffer[64 * 1024];
    while (in && !cancelled) {
        in.read(buffer, sizeof buffer);
        // The last read usually hits the end and fails the stream, yet gcount still tells how many
        // bytes arrived, so they are appended before the loop tests the stream again.
        body.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so the body outgrows the limit by at most one 64 KiB buffer
        // before it is refused; a file of exactly maxBytes_ passes.
        if (body.size() > maxBytes_) {
            result.error = url + ": larger than " + std::to_string(maxBytes_) + " bytes";
            return result;
        }
    }
    if (cancelled) {
        result.error = url + ": cancelled";
    } else if (in.bad()) {
        result.error = url + ": cannot be read";
    } else {
        result.body = std::move(body);
    }
    return result;
}

void WebRequests::Get(std::string url, WebResultKind kind, Done done) {
    State& s = state();
    attachToEngine(s);
    std::lock_guard guard(s.lock);
    std::shared_ptr<WebSource> source;
    if (Device::isWebLink(url)) {
        source = s.web;
    } else {
        if (!s.content) {
            // Made on the first content request, and again after a reset, so the content root is
            // read at that time and not at program start.
            s.content = std::make_shared<ContentWebSource>(Resources::contentRoot(), kMaxBytes);
        }
        source = s.content;
    }
    // Raised before the source is checked, because a refusal also goes through the queue: the
    // callback runs from deliver in either case, not inside Get.
    ++s.pending;
    if (!source) {
        WebResponse refused;
        refused.url = url;
        refused.error = url + ": no web back end is set, so no http or https request is made";
        s.finished.push_back({std::move(done), std::move(refused)});
        return;
    }
    ++s.running;
    Worker& worker = s.workers.emplace_back();
    // Started with the lock held, so the worker cannot post, nor deliver look at this entry,
    // before the handle is stored. The captured source keeps a back end alive even if it is
    // replaced meanwhile.
    worker.thread = std::thread([&s, source, url = std::move(url), kind, done = std::move(done),
                                 cancelled = s.cancelled, finished = worker.finished]() mutable {
        WebResponse response = run(*source, url, kind, *cancelled);
        {
            std::lock_guard guard(s.lock);
            // Tested under the lock that stop holds when setting it: a result is either queued
            // before stop clears the queue or not queued at all.
            if (!cancelled->load()) {
                s.finished.push_back({std::move(done), std::move(response)});
                --s.running;
            }
        }
        s.idle.notify_all();
        finished->store(true);
    });
}

void WebRequests::setWebSource(std::shared_ptr<WebSource> source) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.web = std::move(source);
}

bool WebRequests::hasWebSource() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.web != nullptr;
}

void WebRequests::setContentSource(std::shared_ptr<WebSource> source) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.content = std::move(source);
}

std::size_t WebRequests::pending() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.pending;
}

void WebRequests::waitIdle() {
    State& s = state();
    std::unique_lock guard(s.lock);
    // Only running workers count, so a queue of undelivered or refused requests does not hold this
    // up.
    s.idle.wait(guard, [&] { return s.running == 0; });
}

void WebRequests::deliver() {
    State& s = state();
    std::deque<Finished> ready;
    std::list<Worker> ended;
    {
        std::lock_guard guard(s.lock);
        // Taken out in one go so the callbacks run without the lock and may call Get; what they
        // start waits for a later deliver.
        ready.swap(s.finished);
        for (auto it = s.workers.begin(); it != s.workers.end();) {
            // Fetched before the splice, which moves the node into ended and would lead the loop
            // on through that list.
            auto next = std::next(it);
            if (it->finished->load()) {
                ended.splice(ended.end(), s.workers, it);
            }
            it = next;
        }
    }
    for (Worker& worker : ended) {
        worker.thread.join();
    }
    for (Finished& item : ready) {
        {
            std::lock_guard guard(s.lock);
            // A reset from inside an earlier callback zeroes the counter while ready still has
            // items, and an unsigned count would wrap below zero.
            if (s.pending > 0) {
                --s.pending;
            }
        }
        if (!item.done) {
            continue;
        }
        // Caught per item, so one callback throwing a std::exception does not cost the remaining
        // requests theirs.
        try {
            item.done(item.response);
        } catch (const std::exception& e) {
            Log::error("web request " + item.response.url + ": its callback threw: " + e.what());
        }
    }
}

}  // namespace eng
