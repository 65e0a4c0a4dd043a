#pragma once

#include "platform/json.h"
#include "target/firmware/firmware_manifest.h"
#include "target/firmware/ota_reply_wait.h"
#include "target/firmware_update_gate.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::target
{
class ConnectionHandler;
}

namespace tarvex::target::firmware
{

enum class OtaPhase { idle, preparing, starting, transferring, finalizing, complete, error };

QString otaPhaseLabel(OtaPhase phase);

// One picture of an update; every change replaces the whole value.
struct OtaStatus {
    OtaPhase phase = OtaPhase::idle;
    qint64 totalBytes = 0;
    qint64 bytesSent = 0;
    int chunksDone = 0;
    int totalChunks = 0;
    std::optional<QString> errorMessage;
    std::optional<QDateTime> startedAt;
    std::optional<QString> targetVersion;

    double progress() const;
    QString progressLabel() const;
    QString chunkLabel() const;
    QString elapsedLabel(const QDateTime& now) const;
    QString toString() const;
};

// The waits of one update; tests shorten them.
struct OtaTimings {
    std::chrono::milliseconds abortWait { 3000 };
    std::chrono::milliseconds abortPause { 1000 };
    std::chrono::milliseconds readyWait { 10000 };
    std::chrono::milliseconds chunkWait { 3000 };
    std::chrono::milliseconds resumeWait { 3000 };
    std::chrono::milliseconds endPause { 1000 };
    std::chrono::milliseconds completeWait { 60000 };
    std::chrono::milliseconds totalLimit { 600000 };
};

// A flag of a target reply: true, the number 1, or the text "true" (any case) or "1".
bool isTruthy(const Json& value);

// Carries the manifest's verified image to the solo target in acknowledged 4096-byte chunks. It is
// the link's firmware-update gate: the link hands it every OTA reply and skips its keep-alive
// while it is busy. Nothing reaches the target before the image has passed verifyFirmware.
class OtaService : public QObject, public FirmwareUpdateGate
{
    Q_OBJECT

public:
    static constexpr int kChunkSize = 4096;
    static constexpr int kMaxMisses = 12;

    using Sender = std::function<void(const QString& line)>;
    using ImageLoader = std::function<std::optional<QByteArray>(const QString& fileName)>;

    explicit OtaService(OtaTimings timings = {}, QObject* parent = nullptr);

    const OtaStatus& status() const { return m_status; }
    const std::optional<FirmwareManifest>& manifest() const { return m_manifest; }
    bool isBusy() const override;
    void handleResponse(const Json& reply) override;

    // Reads the manifest asset; a failed read leaves none.
    std::optional<FirmwareManifest> loadManifest();
    void setManifest(std::optional<FirmwareManifest> manifest);
    void setImageLoader(ImageLoader loader) { m_loadImage = std::move(loader); }

    // True only when the target reported a verified installation. Never throws.
    QCoro::Task<bool> startUpdate(ConnectionHandler& link);
    QCoro::Task<bool> startUpdate(Sender send);
    void resetToIdle();

Q_SIGNALS:
    void statusChanged(const tarvex::target::firmware::OtaStatus& status);
    void manifestChanged();

private:
    QCoro::Task<std::optional<Json>> waitForResponse(
        const Json& message, QStringList keys, std::chrono::milliseconds timeout);
    QCoro::Task<bool> runSequence();
    void setStatus(OtaStatus status);
    void fail(const QString& message);
    void clearTransfer();
    void startTotalTimeout();
    void cancelTotalTimeout();
    QString chunkData(int index) const;

    OtaTimings m_timings;
    OtaStatus m_status;
    std::optional<FirmwareManifest> m_manifest;
    ImageLoader m_loadImage;
    Sender m_send;
    QByteArray m_image;
    int m_chunkCount = 0;
    OtaReplyWait m_reply;
    QTimer m_totalTimer;
    bool m_cancelled = false;
};

} // namespace tarvex::target::firmware
