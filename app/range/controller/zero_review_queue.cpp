/*
 * Holds back shots scored 0.0 until someone decides on them, and keeps a lane's later shots
 * waiting behind the held one so their order survives. Each lane has at most one active hold in
 * m_active and a line of waiting shots in m_queued, while m_pending lists the lanes with an active
 * hold in the order they are to be reviewed. A caller asks shouldHold, passes the shot to hold,
 * and later calls resolve, which releases waiting shots up to the next zero.
 */
#include "range/controller/zero_review_queue.h"

#include "range/controller/lane_manager.h"

#include <algorithm>

namespace tarvex::range
{

ZeroReviewQueue::ZeroReviewQueue(ReleaseCallback release, QObject* parent)
    : QObject(parent)
    , m_release(std::move(release))
{
}

bool ZeroReviewQueue::shouldHold(int lane, const training::Shot& shot) const
{
    // A lane that holds keeps its later shots behind the hold, whatever the switch says.
    if (m_active.contains(lane)) {
        return true;
    }
    return m_enabled && shot.decimalScore == 0.0;
}

int ZeroReviewQueue::heldShotCount(int lane, bool isSighting) const
{
    // The active hold and the waiting shots both count, but only those of the asked kind, sighting
    // or match. queuedCount leaves the active one out.
    int count = 0;
    const auto active = m_active.constFind(lane);
    if (active != m_active.constEnd() && active->isSighting == isSighting) {
        ++count;
    }
    const auto queued = m_queued.constFind(lane);
    if (queued != m_queued.constEnd()) {
        for (const ZeroReviewHold& waiting : *queued) {
            count += waiting.isSighting == isSighting ? 1 : 0;
        }
    }
    return count;
}

bool ZeroReviewQueue::isHeld(int lane, const training::Shot& shot, bool isSighting) const
{
    // A match needs the same kind as well as the same shot, so a sighting shot does not pass for a
    // match shot.
    const auto matches = [&](const ZeroReviewHold& held) {
        return held.isSighting == isSighting && LaneManager::isSameShot(held.shot, shot);
    };
    const auto active = m_active.constFind(lane);
    if (active != m_active.constEnd() && matches(*active)) {
        return true;
    }
    const auto queued = m_queued.constFind(lane);
    return queued != m_queued.constEnd() && std::any_of(queued->begin(), queued->end(), matches);
}

void ZeroReviewQueue::hold(int lane, const training::Shot& shot, const Json& raw, bool isSighting)
{
    ZeroReviewHold held { lane, shot, isSighting, raw, QDateTime::currentDateTime() };
    if (m_active.contains(lane)) {
        m_queued[lane].push_back(std::move(held));
    } else {
        activate(std::move(held));
    }
    Q_EMIT changed();
}

void ZeroReviewQueue::activate(ZeroReviewHold hold)
{
    const int lane = hold.lane;
    m_active.insert(lane, hold);
    // m_active and m_pending must name the same lanes, because head looks up the first pending
    // lane in m_active. Both are updated before the callback, which can then query the new hold.
    m_pending.append(lane);
    if (m_onHold) {
        m_onHold(hold);
    }
}

void ZeroReviewQueue::resolve(int lane, training::ZeroReviewAction action)
{
    const auto it = m_active.find(lane);
    if (it == m_active.end()) {
        return;
    }
    // The hold is copied out before the erase, which invalidates the iterator, and the lane is
    // free before the callbacks run. Only acceptZero releases the shot; after another action it
    // goes no further than m_onResolved.
    const ZeroReviewHold held = *it;
    m_active.erase(it);
    m_pending.removeOne(lane);
    if (action == training::ZeroReviewAction::acceptZero && m_release) {
        m_release(lane, held.shot, held.raw, held.isSighting);
    }
    if (m_onResolved) {
        m_onResolved(held, action);
    }
    auto queued = m_queued.find(lane);
    // With 9.5, 0.0 and 8.1 waiting, 9.5 is released, 0.0 becomes the new active hold and 8.1
    // stays behind it. With the switch off, zeros are released too and the line empties.
    while (queued != m_queued.end() && !queued->empty()) {
        ZeroReviewHold next = std::move(queued->front());
        // The shot leaves the line before any callback runs, and the line is looked up again
        // afterwards, since a callback that touches m_queued could invalidate the iterator.
        queued->pop_front();
        if (m_enabled && next.shot.decimalScore == 0.0) {
            activate(std::move(next));
            // The hold callback may have changed the queues.
            queued = m_queued.find(lane);
            break;
        }
        if (m_release) {
            m_release(lane, next.shot, next.raw, next.isSighting);
        }
        queued = m_queued.find(lane);
    }
    // An emptied line is removed, so m_queued does not gather entries for lanes with nothing
    // waiting.
    if (queued != m_queued.end() && queued->empty()) {
        m_queued.erase(queued);
    }
    Q_EMIT changed();
}

std::optional<ZeroReviewHold> ZeroReviewQueue::activeHold(int lane) const
{
    const auto it = m_active.constFind(lane);
    return it == m_active.constEnd() ? std::nullopt : std::optional<ZeroReviewHold>(*it);
}

int ZeroReviewQueue::queuedCount(int lane) const
{
    const auto it = m_queued.constFind(lane);
    return it == m_queued.constEnd() ? 0 : static_cast<int>(it->size());
}

std::optional<ZeroReviewHold> ZeroReviewQueue::head() const
{
    return m_pending.isEmpty() ? std::nullopt : activeHold(m_pending.first());
}

bool ZeroReviewQueue::claimReviewPrompt()
{
    // The first caller gets true and may show the prompt; further callers get false while the
    // claim stands.
    if (m_promptClaimed) {
        return false;
    }
    m_promptClaimed = true;
    return true;
}

void ZeroReviewQueue::bringToFront(int lane)
{
    // With lanes 2, 5, 9 pending, bringing 9 forward gives 9, 2, 5. A lane without an active hold
    // changes nothing and sends no signal.
    if (!m_pending.removeOne(lane)) {
        return;
    }
    m_pending.prepend(lane);
    Q_EMIT changed();
}

void ZeroReviewQueue::clear()
{
    // Held and waiting shots are dropped without a call to the release or resolved callbacks, and
    // the prompt can be claimed anew.
    m_active.clear();
    m_queued.clear();
    m_pending.clear();
    m_promptClaimed = false;
    Q_EMIT changed();
}

} // namespace tarvex::range

#include "moc_zero_review_queue.cpp"
