#pragma once
// Deliver unless superseded: work started for one thing (a file being opened,
// a song being analysed) hands its results back through the event loop, and a
// result is dropped when something newer replaced that thing in the meantime.
// The guard lives on its owner's thread; a ticket taken there may travel to a
// worker thread, which posts with it.

#include "platform/ThreadHandOver.h"

#include <QObject>

#include <utility>

class CDeliveryGuard {
public:
    using Ticket = unsigned;

    // Everything posted so far is out of date from now on.
    void Supersede() { ++m_nCurrent; }
    Ticket Current() const { return m_nCurrent; }
    bool IsCurrent(Ticket ticket) const { return ticket == m_nCurrent; }

    // Runs `deliver` from the event loop of `pContext`'s thread, unless
    // Supersede() came after `ticket` was taken, or `pContext` went.
    template <class Deliver>
    void Post(QObject* pContext, Ticket ticket, Deliver deliver) const
    {
        PostToThreadOf(pContext, [this, ticket, deliver = std::move(deliver)]() mutable {
            if (IsCurrent(ticket)) deliver();
        });
    }
    template <class Deliver>
    void Post(QObject* pContext, Deliver deliver) const
    {
        Post(pContext, Current(), std::move(deliver));
    }

private:
    Ticket m_nCurrent = 0;
};
