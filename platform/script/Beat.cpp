// The beat that tells running code when to read the clock: a helper thread
// counts it up every few milliseconds while some run has a time-out, so that
// a statement needs only compare it with the count it saw last.

#include "platform/script/Runtime.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pellor::platform::vbs {

std::atomic<unsigned> g_beat{0};

namespace {

constexpr auto kBeatInterval = std::chrono::milliseconds(5);

struct BeatState
{
    std::mutex mutex;
    std::condition_variable wake;
    int users = 0;
    bool started = false;
};

// Never destroyed: the detached thread may still wait on it at exit.
BeatState &beatState()
{
    static BeatState *state = new BeatState;
    return *state;
}

void beatLoop()
{
    BeatState &s = beatState();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&s] { return s.users > 0; });
        s.wake.wait_for(lock, kBeatInterval);
        g_beat.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

void attachBeat()
{
    BeatState &s = beatState();
    std::lock_guard lock(s.mutex);
    if (!s.started) {
        std::thread(beatLoop).detach();
        s.started = true;
    }
    if (++s.users == 1)
        s.wake.notify_all();
}

void detachBeat()
{
    BeatState &s = beatState();
    std::lock_guard lock(s.mutex);
    --s.users;
}

} // namespace pellor::platform::vbs
