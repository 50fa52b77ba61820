#pragma once
// Data handed from one thread to another through a library's queue: Qt's
// event queue for a queued call, GStreamer's bus for its sync handler. Those
// libraries lock with futexes of their own and are not built with
// ThreadSanitizer, so a ThreadSanitizer build cannot see the hand-over and
// would take the two threads' accesses to the data for a race. HandOver() on
// the giving thread, once the data is complete, and TakeOver() on the taking
// thread, before it reads it, tell it; other builds compile them to nothing.

#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
inline void HandOver(const void* pData) { __tsan_release(const_cast<void*>(pData)); }
inline void TakeOver(const void* pData) { __tsan_acquire(const_cast<void*>(pData)); }
#else
inline void HandOver(const void*) {}
inline void TakeOver(const void*) {}
#endif

// A function that runs on another thread: complete wherever it was moved to
// (Qt moves it into its queued call before it posts it), taken over where it
// runs or is dropped.
template <class Function>
class CHandedOverCall {
public:
    explicit CHandedOverCall(Function function) : m_function(std::move(function)) {}
    CHandedOverCall(CHandedOverCall&& other) : m_function(std::move(other.m_function))
    {
        HandOver(this);
    }
    CHandedOverCall(const CHandedOverCall&) = delete;
    CHandedOverCall& operator=(const CHandedOverCall&) = delete;
    CHandedOverCall& operator=(CHandedOverCall&&) = delete;
    ~CHandedOverCall() { TakeOver(this); }

    void operator()()
    {
        TakeOver(this);
        m_function();
    }

private:
    Function m_function;
};

// Runs `function` from the event loop of `pContext`'s thread, unless
// `pContext` goes first; any thread may post.
template <class Function>
void PostToThreadOf(QObject* pContext, Function function)
{
    QMetaObject::invokeMethod(pContext, CHandedOverCall<Function>(std::move(function)),
                              Qt::QueuedConnection);
}
