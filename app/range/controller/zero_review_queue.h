#pragma once

#include "platform/json.h"
#include "training/shot.h"
#include "training/zero_review_log.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <deque>
#include <functional>
#include <optional>

namespace tarvex::range
{

// A shot held back from its lane until a range officer decides.
struct ZeroReviewHold {
    int lane = 0;
    training::Shot shot;
    bool isSighting = false;
    // The target's own message, with its sensor timings.
    Json raw = Json::object();
    QDateTime heldAt;
};

// Holds a lane's 0.0 shot and every later shot of that lane behind it, so the
// lane's shots are recorded in the order they came once the decision is made.
// The switch only decides whether new holds start: a lane that holds keeps
// queueing until its queue drains.
class ZeroReviewQueue : public QObject
{
    Q_OBJECT

public:
    using ReleaseCallback
        = std::function<void(int lane, const training::Shot& shot, const Json& raw, bool isSighting)>;
    using HoldCallback = std::function<void(const ZeroReviewHold& hold)>;
    using ResolveCallback
        = std::function<void(const ZeroReviewHold& hold, training::ZeroReviewAction action)>;

    explicit ZeroReviewQueue(ReleaseCallback release, QObject* parent = nullptr);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setOnHold(HoldCallback callback) { m_onHold = std::move(callback); }
    void setOnResolved(ResolveCallback callback) { m_onResolved = std::move(callback); }

    bool shouldHold(int lane, const training::Shot& shot) const;
    void hold(int lane, const training::Shot& shot, const Json& raw, bool isSighting);
    // Nothing when the lane holds nothing (a second decision is ignored).
    void resolve(int lane, training::ZeroReviewAction action);

    bool hasHold(int lane) const { return m_active.contains(lane); }
    // The lane's shots of that kind held or queued: known to the controller, not yet on the lane.
    int heldShotCount(int lane, bool isSighting) const;
    // The shot waits in the lane's review (the same millisecond and position as a held or queued one).
    bool isHeld(int lane, const training::Shot& shot, bool isSighting) const;
    std::optional<ZeroReviewHold> activeHold(int lane) const;
    int queuedCount(int lane) const;
    // Lanes in the order their holds became active.
    const QList<int>& pendingLanes() const { return m_pending; }
    std::optional<ZeroReviewHold> head() const;
    // Moves a lane's review to the front of the order; nothing for a lane not in it.
    void bringToFront(int lane);

    // The dashboard's single review card: claim succeeds only when free.
    bool claimReviewPrompt();
    void releaseReviewPrompt() { m_promptClaimed = false; }
    bool reviewPromptClaimed() const { return m_promptClaimed; }

    void clear();

Q_SIGNALS:
    void changed();

private:
    void activate(ZeroReviewHold hold);

    ReleaseCallback m_release;
    HoldCallback m_onHold;
    ResolveCallback m_onResolved;
    bool m_enabled = true;
    bool m_promptClaimed = false;
    QHash<int, ZeroReviewHold> m_active;
    QHash<int, std::deque<ZeroReviewHold>> m_queued;
    QList<int> m_pending;
};

} // namespace tarvex::range
