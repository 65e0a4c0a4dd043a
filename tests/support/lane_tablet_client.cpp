/*
 * Plays a lane tablet's side of the numbered message stream. Frames reach onFrame, which moves
 * m_lastSeq forward, answers sync checks and asks for a resend at a gap; hello and the sync
 * answers are built from that same number. shownShots and everShowedAShotTwice leave this live
 * state alone and replay the recorded frames from the start, so they judge what was on show by a
 * looser rule than onFrame.
 */
#include "tests/support/lane_tablet_client.h"

#include <QSet>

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
    // A number given here also becomes the held one, so the frames that follow are judged against
    // it.
    if (resumeFrom) {
        m_lastSeq = *resumeFrom;
    }
    sendJson(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", m_lane },
        { "tablet_id", m_tabletId }, { "client_version", "1.0.1+3" },
        { "resume_from_seq", resumeFrom.value_or(m_lastSeq) } });
}

void LaneTabletClient::resume(qint64 fromSeq)
{
    // The number and time noted here are what onFrame checks before it repeats a request, so a
    // direct call holds back its next one too.
    ++m_resumes;
    m_lastResumeFrom = fromSeq;
    m_lastResumeAt.start();
    sendJson(Json { { "type", "resume_request" }, { "from_seq", fromSeq } });
}

namespace
{

// Each shown state of the tablet's shot list, frame after frame: the list after each frame that changed it.
template <typename Visit> void walkShownShots(const QList<Json>& frames, bool sighting, Visit visit)
{
    // Shots at or below held are repeats, but gaps pass: after a snapshot at seq 7, shot 7 is
    // dropped and shot 9 is shown. A shot of the other kind still moves held.
    QList<Json> shown;
    qint64 held = 0;
    for (const Json& frame : frames) {
        if (!frame.is_object()) {
            continue;
        }
        const std::string type = frame.value("type", std::string());
        if (type == "lane_snapshot") {
            held = frame.value("seq", qint64(0));
            shown.clear();
            for (const Json& shot : frame.value(sighting ? "sighting_shots" : "shots", Json::array())) {
                shown.append(shot);
            }
            visit(shown, nullptr);
        } else if (type == "lane_shot" && frame.value("seq", qint64(0)) > held) {
            held = frame.value("seq", qint64(0));
            if (frame.value("isSighting", false) == sighting) {
                shown.append(frame["shot"]);
                visit(shown, &frame["shot"]);
            }
        }
    }
}

// A shot told apart from the others: where it hit, and when.
QString shotKey(const Json& shot)
{
    // Three decimals keep float noise from splitting one shot in two; a shot without a timestamp
    // gets "null" there.
    return QStringLiteral("%1/%2@%3")
        .arg(shot.value("x", 0.0), 0, 'f', 3)
        .arg(shot.value("y", 0.0), 0, 'f', 3)
        .arg(QString::fromStdString(shot.value("timestamp", Json()).dump()));
}

} // namespace

QList<Json> LaneTabletClient::shownShots(bool sighting) const
{
    QList<Json> last;
    walkShownShots(frames(), sighting, [&last](const QList<Json>& shown, const Json*) { last = shown; });
    return last;
}

bool LaneTabletClient::everShowedAShotTwice() const
{
    // Looks at every state, as a later snapshot would wipe a double from the last one.
    bool twice = false;
    walkShownShots(frames(), false, [&twice](const QList<Json>& shown, const Json*) {
        QSet<QString> places;
        for (const Json& shot : shown) {
            twice = twice || places.contains(shotKey(shot));
            places.insert(shotKey(shot));
        }
    });
    return twice;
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
        // The first session seen resets nothing by itself; only a current_seq behind the held
        // number does.
        if ((!m_sessionId.isEmpty() && session != m_sessionId)
            || frame.value("current_seq", qint64(0)) < m_lastSeq) {
            m_lastSeq = 0;
        }
        m_sessionId = session;
        return;
    }
    if (type == "lane_snapshot") {
        // Taken as it is, even when lower than the held number.
        m_lastSeq = frame.value("seq", qint64(0));
        return;
    }
    if (type == "sync_check") {
        // A controller that is behind the tablet gets no answer.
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
    // Noted before the order is judged, so repeats and shots past a gap are listed too.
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
    // Holding 4, frame 5 is accepted, while 7 is dropped and asks for a resume from 4. Frames 8
    // and 9 right after it ask for nothing more within 2 s. Numbers at or below 4 are ignored.
    if (number > m_lastSeq + 1) {
        const bool sameAsLast
            = m_lastResumeFrom == m_lastSeq && m_lastResumeAt.isValid() && m_lastResumeAt.elapsed() < 2000;
        if (!sameAsLast) {
            resume(m_lastSeq);
        }
    }
}

} // namespace tarvex::test

#include "moc_lane_tablet_client.cpp"
