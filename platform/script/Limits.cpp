// The limits of a run: text length, array size and the memory budget.

#include "platform/script/Value.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLOR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELLOR_ASAN 1
#endif
#ifdef PELLOR_ASAN
// The sanitizer runtime's count of the bytes its allocator holds.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pellor::platform::vbs {

namespace {

thread_local LimitsScope *t_limits = nullptr;

// Bytes the process's heap holds (small blocks and mapped large ones).
std::size_t heapInUse()
{
#ifdef PELLOR_ASAN
    // The sanitizer's allocator keeps its own books; malloc's are empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

constexpr std::size_t kMeasureEvery = std::size_t(16) << 20;
constexpr std::size_t kPollAbove = std::size_t(64) << 10;

} // namespace

LimitsScope::LimitsScope(const Limits &limits, std::function<void()> poll)
    : m_limits(limits), m_poll(std::move(poll)), m_baseline(heapInUse()), m_outer(t_limits)
{
    t_limits = this;
}

LimitsScope::~LimitsScope()
{
    t_limits = m_outer;
}

const Limits &currentLimits()
{
    static const Limits defaults;
    return t_limits ? t_limits->m_limits : defaults;
}

void noteAllocation(std::size_t bytes)
{
    LimitsScope *s = t_limits;
    if (!s)
        return;
    // Filling a large block takes a while: the run may be out of time first.
    if (bytes >= kPollAbove && s->m_poll)
        s->m_poll();
    s->m_noted += bytes;
    if (s->m_noted < kMeasureEvery && bytes < kMeasureEvery / 16)
        return;
    s->m_noted = 0;
    const std::size_t used = heapInUse();
    const std::size_t grown = used > s->m_baseline ? used - s->m_baseline : 0;
    if (bytes > s->m_limits.memoryBudget || grown > s->m_limits.memoryBudget - bytes)
        raise(err::OutOfMemory);
}

void pollTimeout()
{
    if (LimitsScope *s = t_limits; s && s->m_poll)
        s->m_poll();
}

void checkStringLength(qsizetype length)
{
    if (length > currentLimits().maxStringLength)
        raise(14);
    noteAllocation(std::size_t(length) * sizeof(QChar));
}

void checkStringGrowth(qsizetype length, qsizetype added)
{
    if (length > currentLimits().maxStringLength)
        raise(14);
    noteAllocation(std::size_t(added) * sizeof(QChar));
}

void checkArrayElements(std::size_t n)
{
    if (n > currentLimits().maxArrayElements)
        raise(err::OutOfMemory);
    noteAllocation(n * sizeof(Value));
}

} // namespace pellor::platform::vbs
