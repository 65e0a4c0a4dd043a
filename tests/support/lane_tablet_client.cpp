#include "tests/support/lane_tablet_client.h"

namespace tarvex::test
{

LaneTabletClient::LaneTabletClient(int lane, QString tabletId, QObject* parent)
    : WsTestClient(parent)
    , m_lane(lane)
    , m_tabletId(std::move(tabletId))
{
}

void LaneTabletClient::hello(std::optional<qint64> resumeFrom)
{
    if (resumeFrom) {
        m_lastSeq = *resumeFrom;
    }
    sendJson(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", m_lane }, { "tablet_id", m_tabletId },
        { "client_version", "1.0.1+3" }, { "resume_from_seq", resumeFrom.value_or(m_lastSeq) } });
}

void LaneTabletClient::resume(qint64 fromSeq)
{
    ++m_resumes;
    m_lastResumeFrom = fromSeq;
    m_lastResumeAt.start();
    sendJson(Json { { "type", "resume_request" }, { "from_seq", fromSeq } });
}

void LaneTabletClient::onFrame(const Json& frame)
{
    if (!frame.is_object()) {
        return;
    }
    const std::string type = frame.value("type", std::string());
    if (type == "role_assigned" && m_forgetsOtherSessions) {
        // Another controller session, or one behind what the tablet holds: it counts from 0 again.
        const QString session = QString::fromStdString(frame.value("session_id", std::string()));
        if ((!m_sessionId.isEmpty() && session != m_sessionId)
            || frame.value("current_seq", qint64(0)) < m_lastSeq) {
            m_lastSeq = 0;
        }
        m_sessionId = session;
        return;
    }
    if (type == "lane_snapshot") {
        m_lastSeq = frame.value("seq", qint64(0));
        return;
    }
    if (type == "sync_check") {
        const qint64 current = frame.value("current_seq", qint64(0));
        if (current == m_lastSeq) {
            sendJson(Json { { "type", "sync_ack" }, { "lane", m_lane }, { "seq", m_lastSeq } });
        } else if (current > m_lastSeq) {
            resume(m_lastSeq);
        }
        return;
    }
    const auto seq = frame.find("seq");
    if (seq == frame.end() || !seq->is_number_integer()) {
        return;
    }
    const qint64 number = seq->get<qint64>();
    if (type == "lane_shot") {
        m_shotSeqs.append(number);
    }
    if (number == m_lastSeq + 1) {
        m_lastSeq = number;
        if (type == "lane_shot") {
            m_accepted.append(frame);
        }
        return;
    }
    if (number > m_lastSeq + 1) {
        const bool sameAsLast = m_lastResumeFrom == m_lastSeq && m_lastResumeAt.isValid()
            && m_lastResumeAt.elapsed() < 2000;
        if (!sameAsLast) {
            resume(m_lastSeq);
        }
    }
}

} // namespace tarvex::test

#include "moc_lane_tablet_client.cpp"
