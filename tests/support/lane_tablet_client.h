#pragma once

#include "tests/support/ws_test_client.h"

#include <QElapsedTimer>
#include <QHash>

#include <optional>

namespace tarvex::test
{

// A lane tablet as the controller expects one: hello with its lane and the
// last seq it holds, a resume_request when a journalled message skips a
// number (at most once every 2 s for the same seq), sync_ack or resume on a
// sync_check, and pings on request. It keeps every lane_shot it accepted.
class LaneTabletClient : public WsTestClient
{
    Q_OBJECT

public:
    explicit LaneTabletClient(int lane, QString tabletId, QObject* parent = nullptr);

    void hello(std::optional<qint64> resumeFrom = std::nullopt);
    void resume(qint64 fromSeq);
    void ping() { sendJson(Json { { "type", "ping" } }); }

    int lane() const { return m_lane; }
    const QString& tabletId() const { return m_tabletId; }
    qint64 lastSeq() const { return m_lastSeq; }
    void setLastSeq(qint64 seq) { m_lastSeq = seq; }
    // The seqs of every lane_shot frame received, in order (duplicates included).
    const QList<qint64>& shotSeqs() const { return m_shotSeqs; }
    // The lane_shot messages accepted in sequence.
    const QList<Json>& acceptedShots() const { return m_accepted; }
    int resumesSent() const { return m_resumes; }
    // The match shots (or sighters) the tablet shows now: those of its last snapshot, then the lane shots
    // numbered after it.
    QList<Json> shownShots(bool sighting = false) const;
    // Whether, frame after frame, it ever showed one match shot (told apart by where and when it hit)
    // twice.
    bool everShowedAShotTwice() const;
    // As a real tablet does: a role_assigned of another controller session (or behind the last seq
    // held) makes it count from 0 again. Off by default.
    void setForgetsOtherSessions(bool on) { m_forgetsOtherSessions = on; }

protected:
    void onFrame(const Json& frame) override;

private:
    int m_lane = 0;
    QString m_tabletId;
    qint64 m_lastSeq = 0;
    QList<qint64> m_shotSeqs;
    QList<Json> m_accepted;
    int m_resumes = 0;
    QString m_sessionId;
    bool m_forgetsOtherSessions = false;
    std::optional<qint64> m_lastResumeFrom;
    QElapsedTimer m_lastResumeAt;
};

} // namespace tarvex::test
