/*
 * Updates lane targets one after another, sending a firmware image in base64 chunks and waiting
 * for an answer to each message. runOtaBatch walks the target list and gives each entry to
 * runLaneOta, which goes through abort, start, chunks, end and a reboot pause, with
 * awaitLaneOtaReply carrying the messages. Answers return through handleLaneOtaReply into the one
 * shared m_reply, so a single lane, the one in m_currentAddress, can be served at a time. A
 * failing lane throws; the batch records the reason and moves on to the next. Since the batch can
 * be destroyed during a wait, the coroutines check a QPointer to it before touching members again.
 */
#include "range/firmware/range_ota_batch.h"

#include "platform/debug_log.h"

#include <QCryptographicHash>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace tarvex::range::firmware
{

namespace
{

// A lane's failure: its reason is what the target card and the log show.
class LaneOtaFailure : public std::runtime_error
{
public:
    explicit LaneOtaFailure(const QString& reason)
        : std::runtime_error(reason.toStdString())
    {
    }
};

// Targets may send numbers as JSON numbers or as text, so both 7 and "7" give 7. A fraction is cut
// off, 7.9 giving 7, while the text "7.5" does not parse and gives nothing, like an absent key.
std::optional<qint64> integerOf(const Json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end()) {
        return std::nullopt;
    }
    if (found->is_number()) {
        return static_cast<qint64>(found->get<double>());
    }
    if (found->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(found->get<std::string>()).toLongLong(&ok);
        if (ok) {
            return value;
        }
    }
    return std::nullopt;
}

// Names the JSON type for the log line about a refused checksum flag. Arrays fall through to
// "object" as well.
QString kindOf(const Json& value)
{
    if (value.is_boolean()) {
        return QStringLiteral("bool");
    }
    if (value.is_number()) {
        return QStringLiteral("number");
    }
    if (value.is_string()) {
        return QStringLiteral("string");
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    return QStringLiteral("object");
}

qint64 roundHalfAway(double value)
{
    return static_cast<qint64>(std::llround(value));
}

} // namespace

QString RangeOtaTarget::statusText() const
{
    switch (status) {
    case OtaTargetStatus::waiting:
        return QStringLiteral("Waiting...");
    case OtaTargetStatus::starting:
        return QStringLiteral("Starting update...");
    case OtaTargetStatus::sending: {
        // The percentage is cut, not rounded: 199 of 200 chunks shows 99%, and 100% appears only
        // once the last chunk is acknowledged. A count below 1 would make the division
        // meaningless, so it shows 0%.
        const int percent = totalChunks < 1 ? 0 : static_cast<int>(100.0 * sentChunks / totalChunks);
        return QStringLiteral("Sending %1%").arg(percent);
    }
    case OtaTargetStatus::verifying:
        return QStringLiteral("Verifying...");
    case OtaTargetStatus::complete:
        return QStringLiteral("Complete");
    case OtaTargetStatus::rebooting:
        return QStringLiteral("Rebooting...");
    case OtaTargetStatus::failed:
        return error.value_or(QStringLiteral("Failed"));
    }
    return {};
}

bool isAcceptedFlag(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() == 1.0;
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>()).toLower() == QStringLiteral("true");
    }
    return false;
}

// Negative input counts as 0:00, and minutes are not folded into hours: 67 gives 1:07 and 3725
// gives 62:05.
QString formatMinutesSeconds(qint64 seconds)
{
    const qint64 whole = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

RangeOtaBatch::RangeOtaBatch(RangeOtaTimings timings, QObject* parent)
    : QObject(parent)
    , m_timings(timings)
{
    // The ticker repeats changed() while a batch runs, so that elapsed and remaining times move on
    // even when no chunk is acknowledged.
    m_ticker.setInterval(m_timings.ticker);
    connect(&m_ticker, &QTimer::timeout, this, &RangeOtaBatch::notify);
}

RangeOtaBatch::~RangeOtaBatch()
{
    cancelOtaBatch();
    m_ticker.stop();
}

void RangeOtaBatch::handleLaneOtaReply(const QString& address, const Json& message)
{
    // Replies from other lanes are dropped here, since m_reply matches on keys and could not tell
    // one lane's OTA_ACK from another's. Outside a batch there is no current address and nothing
    // gets through.
    if (m_currentAddress && address == *m_currentAddress) {
        m_reply.offer(message);
    }
}

void RangeOtaBatch::cancelOtaBatch()
{
    // The flag goes up before the pending wait is released, so that the coroutine continuing from
    // that wait already finds it set and does not send another chunk.
    m_cancelRequested = true;
    m_reply.complete();
    m_reply.clear();
}

// Call this only after the batch has ended: a running runLaneOta looks its entry up in m_targets
// by index, and this empties the list.
void RangeOtaBatch::resetOtaBatch()
{
    m_cancelRequested = false;
    m_status = OtaBatchStatus::idle;
    m_targets.clear();
    m_reply.clear();
    m_currentAddress.reset();
    m_ticker.stop();
    notify();
}

qint64 RangeOtaBatch::elapsedSeconds() const
{
    return m_startedAt ? m_startedAt->secsTo(QDateTime::currentDateTimeUtc()) : 0;
}

std::optional<qint64> RangeOtaBatch::estimateOtaRemaining() const
{
    if (m_status != OtaBatchStatus::running) {
        return std::nullopt;
    }
    qint64 spent = 0;
    int sent = 0;
    int count = 0;
    if (m_currentAddress) {
        for (const RangeOtaTarget& target : m_targets) {
            if (target.address == *m_currentAddress) {
                spent = target.startedAt ? target.startedAt->secsTo(QDateTime::currentDateTimeUtc()) : 0;
                sent = target.sentChunks;
                count = target.totalChunks;
                break;
            }
        }
    }
    // Below 20 acknowledged chunks the pace says too little, so a target is taken to need 360
    // seconds less the time spent, never under 0. After that the pace is projected: 50 seconds for
    // 25 of 100 chunks is 2 each, so 75 more give 150.
    const qint64 current = (sent < 20 || count < 1)
        ? std::clamp<qint64>(360 - spent, 0, 360)
        : roundHalfAway(static_cast<double>(spent) / sent * (count - sent));
    const qint64 remaining = std::clamp<qint64>(m_total - m_currentIndex - 1, 0, m_total);
    // Targets still to come are assumed to take the median of the finished ones, which one slow
    // lane barely moves: 300 and 340 give 320. With none finished it is 360 each, so three targets
    // start at 360 + 2 * 360 = 1080 seconds.
    qint64 perTarget = 360;
    if (!m_durations.isEmpty()) {
        QList<qint64> sorted = m_durations;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype middle = sorted.size() / 2;
        perTarget = sorted.size() % 2 == 1 ? sorted[middle]
                                           : roundHalfAway((sorted[middle - 1] + sorted[middle]) / 2.0);
    }
    return current + remaining * perTarget;
}

QCoro::Task<std::optional<Json>> RangeOtaBatch::awaitLaneOtaReply(
    QString address, Json message, Send send, QStringList expectedKeys, std::chrono::milliseconds timeout)
{
    // A lane whose socket is gone (a target rebooting, a dropped Wi-Fi link) gets the whole wait, as
    // an unanswered message would: the attempt counts as missed only when its time is up, so the
    // stall limit spans the outage the single-target update rides out, and the lane can come back.
    auto written = std::make_shared<bool>(true);
    QPointer<RangeOtaBatch> self(this);
    std::optional<Json> reply = co_await m_reply.wait(std::move(expectedKeys), timeout,
        [send = std::move(send), address, message = std::move(message), written, self] {
            *written = send(address, message);
            if (self) {
                self->noteLink(address, *written);
            }
            // Returning true even after a failed send keeps the wait running to its timeout; the
            // real outcome is kept in written.
            return true;
        });
    if (!*written) {
        debugPrint(QStringLiteral("[OTA] %1 unreachable; waiting for the lane").arg(address));
    }
    co_return reply;
}

void RangeOtaBatch::noteLink(const QString& address, bool reached)
{
    for (RangeOtaTarget& target : m_targets) {
        // linkLost equal to reached means the stored state contradicts the new one, so it is
        // flipped and announced. Repeated failures on a lane already marked lost emit nothing.
        if (target.address == address && target.linkLost == reached) {
            target.linkLost = !reached;
            notify();
        }
    }
}

QCoro::Task<> RangeOtaBatch::runLaneOta(QString checksum, QByteArray image, QString versionLabel, Send send,
    int targetIndex, int defaultChunkCount)
{
    QPointer<RangeOtaBatch> self(this);
    const QString address = m_targets[targetIndex].address;
    // The entry is looked up afresh at each use. A reference held across a wait could dangle,
    // because QList is implicitly shared and a write after someone copied targets() moves the
    // elements to new storage.
    auto target = [this, targetIndex]() -> RangeOtaTarget& { return m_targets[targetIndex]; };
    target().startedAt = QDateTime::currentDateTimeUtc();
    target().status = OtaTargetStatus::starting;
    notify();

    debugPrint(QStringLiteral("[OTA] Sending OTA_ABORT to clear any stuck state..."));
    // An answer is welcome but not required: a target with no session to clear may stay silent,
    // and the update goes on after abortWait.
    const auto aborted = co_await awaitLaneOtaReply(
        address, Json { { "OTA_ABORT", 1 } }, send, { QStringLiteral("OTA_ABORTED") }, m_timings.abortWait);
    if (!self) {
        co_return;
    }
    if (aborted) {
        debugPrint(QStringLiteral("[OTA] Previous OTA session cleared"));
    }
    co_await target::firmware::OtaReplyWait::pause(m_timings.pause);
    if (!self) {
        co_return;
    }

    Json start { { "OTA_START", 1 }, { "SIZE", image.size() }, { "CHECKSUM", checksum.toStdString() },
        { "VERSION", versionLabel.toStdString() } };
    const auto ready = co_await awaitLaneOtaReply(
        address, start, send, { QStringLiteral("OTA_READY") }, m_timings.readyWait);
    if (!self) {
        co_return;
    }
    if (!ready) {
        throw LaneOtaFailure(QStringLiteral("No OTA_READY response"));
    }
    // The target may choose its own chunk size; an absent, unreadable or non-positive value falls
    // back to kChunkSize, so the slicing below always advances.
    qint64 chunkSize = integerOf(*ready, "CHUNK_SIZE").value_or(kChunkSize);
    if (chunkSize < 1) {
        chunkSize = kChunkSize;
    }
    const int count = static_cast<int>(integerOf(*ready, "CHUNKS_EXPECTED").value_or(defaultChunkCount));
    target().totalChunks = count;
    target().status = OtaTargetStatus::sending;
    notify();

    int index = 0;
    int misses = 0;
    while (index < count) {
        if (m_cancelRequested) {
            throw LaneOtaFailure(QStringLiteral("Cancelled"));
        }
        // Misses count in a row, since a matching acknowledgement sets them back to 0. With
        // kMaxMisses at 12 the thirteenth miss ends the lane.
        if (misses > kMaxMisses) {
            throw LaneOtaFailure(QStringLiteral("OTA stalled at chunk %1/%2").arg(index + 1).arg(count));
        }
        // Both ends are capped at the image size, which makes the last chunk short: for 36964
        // bytes and 4096 per chunk, index 9 covers 36864 to 36964, just 100 bytes.
        const qsizetype from = std::min<qsizetype>(chunkSize * index, image.size());
        const qsizetype to = std::min<qsizetype>(chunkSize * (index + 1), image.size());
        // A view into the image: one chunk is encoded at a time.
        const QByteArray data = QByteArray::fromRawData(image.constData() + from, to - from).toBase64();
        Json chunk { { "OTA_CHUNK", index }, { "DATA", data.toStdString() } };
        const auto reply = co_await awaitLaneOtaReply(address, chunk, send,
            { QStringLiteral("OTA_ACK"), QStringLiteral("OTA_ERROR") }, m_timings.chunkWait);
        if (!self) {
            co_return;
        }
        if (m_cancelRequested) {
            throw LaneOtaFailure(QStringLiteral("Cancelled"));
        }
        // Only an acknowledgement of this very index moves on. A late one for an earlier chunk
        // counts as a miss and leads to the resume question below.
        if (reply && integerOf(*reply, "OTA_ACK") == index) {
            target().sentChunks = index + 1;
            // Listeners redraw on changed(), so progress is announced at each fifth chunk and at
            // the last, not at each one.
            if ((index + 1) % 5 == 0 || index + 1 == count) {
                notify();
            }
            misses = 0;
            ++index;
            continue;
        }
        ++misses;
        // An explicit rejection means the target is still answering, so the same chunk is resent
        // without asking where it stands.
        if (reply && reply->contains("OTA_ERROR")) {
            debugPrint(QStringLiteral("[OTA] chunk %1 rejected (%2); resending")
                           .arg(index)
                           .arg(jsonText((*reply)["OTA_ERROR"])));
            continue;
        }
        const auto resumable = co_await awaitLaneOtaReply(address, Json { { "OTA_RESUME", 1 } }, send,
            { QStringLiteral("OTA_RESUMABLE") }, m_timings.resumeWait);
        if (!self) {
            co_return;
        }
        if (!resumable || !isAcceptedFlag((*resumable)["OTA_RESUMABLE"])) {
            continue;
        }
        // The target's own count decides where to go on: LAST_CHUNK 7 continues at 8, and no value
        // gives -1 and restarts at 0. Misses are kept, so a lane that resumes again and again
        // without acknowledging still stalls.
        const qint64 last = integerOf(*resumable, "LAST_CHUNK").value_or(-1);
        index = static_cast<int>(last + 1);
        target().sentChunks = index;
        notify();
        debugPrint(QStringLiteral("[OTA] resynced to chunk %1 (board LAST_CHUNK %2)").arg(index).arg(last));
    }

    co_await target::firmware::OtaReplyWait::pause(m_timings.pause);
    if (!self) {
        co_return;
    }
    target().status = OtaTargetStatus::verifying;
    notify();
    const auto done = co_await awaitLaneOtaReply(address, Json { { "OTA_END", 1 } }, send,
        { QStringLiteral("OTA_COMPLETE"), QStringLiteral("OTA_ERROR") }, m_timings.endWait);
    if (!self) {
        co_return;
    }
    if (!done) {
        throw LaneOtaFailure(QStringLiteral("No OTA_COMPLETE response"));
    }
    // An OTA_ERROR answer carries no CHECKSUM_OK, so the flag stays null, is not accepted, and the
    // lane fails as a checksum failure.
    const Json flag = done->contains("CHECKSUM_OK") ? (*done)["CHECKSUM_OK"] : Json();
    if (!isAcceptedFlag(flag)) {
        debugPrint(QStringLiteral("[OTA] CHECKSUM_OK raw value: %1 (%2)").arg(jsonText(flag), kindOf(flag)));
        throw LaneOtaFailure(QStringLiteral("Checksum verification failed on target"));
    }
    target().status = OtaTargetStatus::rebooting;
    notify();
    co_await target::firmware::OtaReplyWait::pause(m_timings.rebootPause);
    if (!self) {
        co_return;
    }
    target().status = OtaTargetStatus::complete;
    notify();
}

QCoro::Task<> RangeOtaBatch::runOtaBatch(QByteArray image, QString versionLabel, Action pause, Action resume,
    Send send, QList<RangeOtaTarget> targets)
{
    QPointer<RangeOtaBatch> self(this);
    m_cancelRequested = false;
    m_status = OtaBatchStatus::running;
    m_targets = targets;
    m_startedAt = QDateTime::currentDateTimeUtc();
    m_total = static_cast<int>(targets.size());
    m_currentIndex = 0;
    m_durations.clear();
    m_ticker.start();
    notify();
    pause();
    // Resume runs on every way out, the batch's own destruction included, so that the controller
    // never stays paused and drops every lane's status reports.
    struct ResumeOnExit {
        Action resume;
        ~ResumeOnExit()
        {
            if (resume) {
                resume();
            }
        }
    } resumeOnExit { std::move(resume) };

    const QString checksum
        = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
    // Rounds up so a partial last chunk counts: (36964 + 4095) / 4096 gives 10. It is used when
    // the target sends no CHUNKS_EXPECTED.
    const int defaultChunkCount = static_cast<int>((image.size() + kChunkSize - 1) / kChunkSize);
    for (int i = 0; i < m_targets.size() && !m_cancelRequested; ++i) {
        m_currentIndex = i;
        m_targets[i].totalChunks = defaultChunkCount;
        m_currentAddress = m_targets[i].address;
        notify();
        // The reason is carried out of the catch block so that members are touched only after the
        // check that the batch still exists.
        std::optional<QString> failure;
        try {
            co_await runLaneOta(checksum, image, versionLabel, send, i, defaultChunkCount);
        } catch (const std::exception& error) {
            failure = QString::fromStdString(error.what());
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            m_targets[i].status = OtaTargetStatus::failed;
            m_targets[i].error = failure;
            debugPrint(QStringLiteral("[OTA] %1 failed: %2").arg(m_targets[i].label, *failure));
        } else if (m_targets[i].startedAt) {
            // Only successful updates feed the median; a lane that failed early would pull the
            // estimate down.
            m_durations.append(m_targets[i].startedAt->secsTo(QDateTime::currentDateTimeUtc()));
        }
        notify();
    }
    m_ticker.stop();
    m_currentAddress.reset();
    m_status = m_cancelRequested ? OtaBatchStatus::cancelled : OtaBatchStatus::complete;
    // The action is taken out of the guard before it is called, so it runs once, and before the
    // last notify, so listeners already see the controller resumed. The explicit nullptr matters
    // because a moved-from std::function may still hold a target.
    Action finalResume = std::move(resumeOnExit.resume);
    resumeOnExit.resume = nullptr;
    finalResume();
    notify();
}

} // namespace tarvex::range::firmware

#include "moc_range_ota_batch.cpp"
