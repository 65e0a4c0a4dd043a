#pragma once

#include "platform/json.h"
#include "range/controller/controller_seams.h"
#include "target/firmware/ota_reply_wait.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::range::firmware
{

enum class OtaTargetStatus { waiting, starting, sending, verifying, complete, rebooting, failed };
enum class OtaBatchStatus { idle, running, complete, cancelled };

struct RangeOtaTarget {
    QString address;
    QString label;
    OtaTargetStatus status = OtaTargetStatus::waiting;
    int sentChunks = 0;
    int totalChunks = 0;
    std::optional<QString> error;
    std::optional<QDateTime> startedAt;
    // Its last message found no link to the lane: the update waits for the lane to come back.
    bool linkLost = false;

    QString statusText() const;
    bool isUpdated() const
    {
        return status == OtaTargetStatus::complete || status == OtaTargetStatus::rebooting;
    }
};

// The waits of one lane's update; tests shorten them.
struct RangeOtaTimings {
    std::chrono::milliseconds abortWait { 3000 };
    std::chrono::milliseconds pause { 1000 };
    std::chrono::milliseconds readyWait { 10000 };
    std::chrono::milliseconds chunkWait { 5000 };
    std::chrono::milliseconds resumeWait { 3000 };
    std::chrono::milliseconds endWait { 60000 };
    std::chrono::milliseconds rebootPause { 3000 };
    std::chrono::milliseconds ticker { 1000 };
};

// A target flag: true, the number 1, or the text "true" in any case (the text "1" is not).
bool isAcceptedFlag(const Json& value);
QString formatMinutesSeconds(qint64 seconds);

// Updates lane targets one after another over the controller's lane sockets. It is the
// controller's OTA seam: while a batch runs the controller counts as paused, and the router hands
// it every lane reply that carries an OTA key.
class RangeOtaBatch : public QObject, public range::OtaService
{
    Q_OBJECT

public:
    static constexpr int kChunkSize = 4096;
    static constexpr int kMaxMisses = 12;

    using Send = std::function<bool(const QString& address, const Json& message)>;
    using Action = std::function<void()>;

    explicit RangeOtaBatch(RangeOtaTimings timings = {}, QObject* parent = nullptr);
    ~RangeOtaBatch() override;

    bool isUpdating() const override { return m_paused; }
    void deliverReply(const QString& address, const Json& reply) override
    {
        handleLaneOtaReply(address, reply);
    }

    QCoro::Task<> runOtaBatch(QByteArray image, QString versionLabel, Action pause, Action resume, Send send,
        QList<RangeOtaTarget> targets);
    void handleLaneOtaReply(const QString& address, const Json& message);
    void cancelOtaBatch();
    void resetOtaBatch();
    std::optional<qint64> estimateOtaRemaining() const;
    qint64 elapsedSeconds() const;

    // The controller's pause flag, set and cleared by the batch's pause and resume actions.
    void setPaused(bool paused) { m_paused = paused; }

    OtaBatchStatus status() const { return m_status; }
    const QList<RangeOtaTarget>& targets() const { return m_targets; }
    int currentIndex() const { return m_currentIndex; }
    int total() const { return m_total; }
    const std::optional<QString>& currentAddress() const { return m_currentAddress; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runLaneOta(QString checksum, QByteArray image, QString versionLabel, Send send,
        int targetIndex, int defaultChunkCount);
    QCoro::Task<std::optional<Json>> awaitLaneOtaReply(QString address, Json message, Send send,
        QStringList expectedKeys, std::chrono::milliseconds timeout);
    void notify() { Q_EMIT changed(); }
    // Whether the lane's last message found its link; listeners hear of a change.
    void noteLink(const QString& address, bool reached);

    RangeOtaTimings m_timings;
    OtaBatchStatus m_status = OtaBatchStatus::idle;
    bool m_cancelRequested = false;
    bool m_paused = false;
    QList<RangeOtaTarget> m_targets;
    std::optional<QString> m_currentAddress;
    int m_currentIndex = 0;
    int m_total = 0;
    std::optional<QDateTime> m_startedAt;
    QList<qint64> m_durations;
    target::firmware::OtaReplyWait m_reply;
    QTimer m_ticker;
};

} // namespace tarvex::range::firmware
