#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/lane_manager.h"

#include <QList>
#include <QString>

namespace tarvex::range
{

// What the lanes of an interrupted relay or final held when the controller stopped, read back from
// the database at the next start: each lane's shooter and session, its stored shots and its clock,
// paused. The lanes' displays are shown it until the range officer resumes; nothing here reaches a
// target, the database or the controller's own lanes.
class StoredLanePreview
{
public:
    StoredLanePreview() = default;
    StoredLanePreview(const StoredLanePreview&) = delete;
    StoredLanePreview& operator=(const StoredLanePreview&) = delete;

    // The lanes as stored; its competition fields are those a lane's session configuration names.
    LaneManager& lanes() { return m_lanes; }
    const LaneManager& lanes() const { return m_lanes; }
    CompetitionContext& context() { return m_context; }
    const CompetitionContext& context() const { return m_context; }
    // The relay's or the final's id.
    const QString& source() const { return m_source; }
    void setSource(QString source) { m_source = std::move(source); }

    // A configured lane's stored shots, its session waiting in its phase on its clock, paused at the
    // time it had run (elapsedUs) when the controller stopped.
    void waitOnLane(int lane, training::MatchPhase phase, qint64 elapsedUs,
        const QList<training::Shot>& match, const QList<training::Shot>& sighters);
    // A configured lane's stored shots, its session finished.
    void finishLane(int lane, const QList<training::Shot>& match, const QList<training::Shot>& sighters);

private:
    LaneManager m_lanes;
    CompetitionContext m_context;
    QString m_source;
};

} // namespace tarvex::range
