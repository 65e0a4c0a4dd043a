#include "target/firmware/ota_service.h"

#include "platform/debug_log.h"
#include "target/connection_handler.h"
#include "target/firmware/firmware_assets.h"
#include "target/firmware/firmware_verification.h"

#include <QPointer>


#include <algorithm>
#include <cmath>

namespace tarvex::target::firmware
{

namespace
{

QString valueText(const Json& reply, const char* key)
{
    const auto found = reply.find(key);
    if (found == reply.end()) {
        return QStringLiteral("null");
    }
    return found->is_string() ? QString::fromStdString(found->get<std::string>()) : jsonText(*found);
}

} // namespace

QString otaPhaseLabel(OtaPhase phase)
{
    switch (phase) {
    case OtaPhase::idle:
        return QStringLiteral("Ready");
    case OtaPhase::preparing:
        return QStringLiteral("Preparing...");
    case OtaPhase::starting:
        return QStringLiteral("Starting update...");
    case OtaPhase::transferring:
        return QStringLiteral("Transferring firmware...");
    case OtaPhase::finalizing:
        return QStringLiteral("Finalizing...");
    case OtaPhase::complete:
        return QStringLiteral("Complete");
    case OtaPhase::error:
        return QStringLiteral("Error");
    }
    return {};
}

double OtaStatus::progress() const
{
    if (totalBytes < 1) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(bytesSent) / static_cast<double>(totalBytes), 0.0, 1.0);
}

QString OtaStatus::progressLabel() const
{
    return QString::number(progress() * 100.0, 'f', 1) + QStringLiteral("%");
}

QString OtaStatus::chunkLabel() const
{
    return totalChunks < 1 ? QString() : QStringLiteral("%1 of %2").arg(chunksDone).arg(totalChunks);
}

QString OtaStatus::elapsedLabel(const QDateTime& now) const
{
    if (!startedAt) {
        return QStringLiteral("--:--");
    }
    const qint64 seconds = std::max<qint64>(0, startedAt->secsTo(now));
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString OtaStatus::toString() const
{
    return QStringLiteral("OtaStatus(phase: %1, progress: %2, chunk: %3)")
        .arg(otaPhaseLabel(phase), progressLabel(), chunkLabel());
}

bool isTruthy(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>() == 1.0;
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
    }
    return false;
}

OtaService::OtaService(OtaTimings timings, QObject* parent)
    : QObject(parent)
    , m_timings(timings)
    , m_loadImage([](const QString& name) { return loadFirmwareFile(name); })
{
    m_totalTimer.setSingleShot(true);
    connect(&m_totalTimer, &QTimer::timeout, this, [this] {
        debugPrint(QStringLiteral("[OtaService] Total OTA timeout exceeded"));
        fail(QStringLiteral("Update timed out"));
        m_cancelled = true;
        m_reply.complete(Json::object());
    });
}

bool OtaService::isBusy() const
{
    switch (m_status.phase) {
    case OtaPhase::preparing:
    case OtaPhase::starting:
    case OtaPhase::transferring:
    case OtaPhase::finalizing:
        return true;
    default:
        return false;
    }
}

std::optional<FirmwareManifest> OtaService::loadManifest()
{
    setManifest(readManifestAsset());
    return m_manifest;
}

void OtaService::setManifest(std::optional<FirmwareManifest> manifest)
{
    m_manifest = std::move(manifest);
    Q_EMIT manifestChanged();
}

void OtaService::setStatus(OtaStatus status)
{
    m_status = std::move(status);
    Q_EMIT statusChanged(m_status);
}

void OtaService::fail(const QString& message)
{
    debugPrint(QStringLiteral("[OtaService] Error: ") + message);
    cancelTotalTimeout();
    OtaStatus failed;
    failed.phase = OtaPhase::error;
    failed.errorMessage = message;
    failed.startedAt = m_status.startedAt;
    setStatus(failed);
}

void OtaService::clearTransfer()
{
    m_image.clear();
    m_chunkCount = 0;
    m_reply.clear();
    m_cancelled = false;
}

void OtaService::startTotalTimeout()
{
    m_totalTimer.start(m_timings.totalLimit);
}

void OtaService::cancelTotalTimeout()
{
    m_totalTimer.stop();
}

void OtaService::handleResponse(const Json& reply)
{
    debugPrint(QStringLiteral("[OtaService] Received OTA response: ") + jsonText(reply));
    m_reply.offer(reply);
}

void OtaService::resetToIdle()
{
    cancelTotalTimeout();
    clearTransfer();
    setStatus(OtaStatus {});
    debugPrint(QStringLiteral("[OtaService] Reset to idle state"));
}

QCoro::Task<std::optional<Json>> OtaService::waitForResponse(
    const Json& message, QStringList keys, std::chrono::milliseconds timeout)
{
    const QString awaited = keys.join(QLatin1Char('/'));
    QPointer<OtaService> self(this);
    const std::optional<Json> reply = co_await m_reply.wait(std::move(keys), timeout, [self, message] {
        if (self && self->m_send) {
            self->m_send(jsonText(message));
        }
        return true;
    });
    if (self && !reply) {
        debugPrint(QStringLiteral("[OtaService] Timeout waiting for ") + awaited);
    }
    co_return reply;
}

QString OtaService::chunkData(int index) const
{
    const qsizetype from = static_cast<qsizetype>(index) * kChunkSize;
    const qsizetype length = std::min<qsizetype>(kChunkSize, m_image.size() - from);
    // A view into the image: one chunk is encoded at a time, the image is not copied per chunk.
    return QString::fromLatin1(QByteArray::fromRawData(m_image.constData() + from, length).toBase64());
}

QCoro::Task<bool> OtaService::startUpdate(ConnectionHandler& link)
{
    QPointer<ConnectionHandler> guarded(&link);
    co_return co_await startUpdate([guarded](const QString& line) {
        if (guarded) {
            guarded->sendCommand(line);
        }
    });
}

QCoro::Task<bool> OtaService::startUpdate(Sender send)
{
    if (isBusy()) {
        debugPrint(QStringLiteral("[OtaService] Update already in progress"));
        co_return false;
    }
    if (!m_manifest || !m_manifest->isValid()) {
        fail(QStringLiteral("No valid firmware manifest loaded"));
        co_return false;
    }
    const FirmwareManifest manifest = *m_manifest;
    m_cancelled = false;
    OtaStatus preparing;
    preparing.phase = OtaPhase::preparing;
    preparing.startedAt = QDateTime::currentDateTime();
    preparing.targetVersion = manifest.versionString;
    setStatus(preparing);

    const std::optional<QByteArray> image = m_loadImage ? m_loadImage(manifest.filename) : std::nullopt;
    if (!image || image->isEmpty()) {
        fail(QStringLiteral("Failed to load firmware file"));
        clearTransfer();
        co_return false;
    }
    const FirmwareVerification verification = verifyFirmware(manifest, *image);
    if (!verification.ok) {
        fail(QStringLiteral("Firmware integrity check failed \u2014 ") + verification.reason
            + QStringLiteral(". The bundled binary does not match manifest.json; not flashing."));
        clearTransfer();
        co_return false;
    }
    m_send = std::move(send);
    m_image = *image;
    m_chunkCount = static_cast<int>((m_image.size() + kChunkSize - 1) / kChunkSize);
    bool done = false;
    try {
        done = co_await runSequence();
    } catch (const std::exception& error) {
        fail(QStringLiteral("OTA update failed: ") + QString::fromUtf8(error.what()));
        done = false;
    }
    clearTransfer();
    m_send = {};
    co_return done;
}

QCoro::Task<bool> OtaService::runSequence()
{
    const FirmwareManifest manifest = *m_manifest;
    const qint64 total = m_image.size();
    OtaStatus starting;
    starting.phase = OtaPhase::starting;
    starting.startedAt = m_status.startedAt;
    starting.totalBytes = total;
    starting.totalChunks = m_chunkCount;
    starting.targetVersion = manifest.versionString;
    setStatus(starting);
    startTotalTimeout();

    co_await waitForResponse(Json { { "OTA_ABORT", 1 } }, { QStringLiteral("OTA_ABORTED") }, m_timings.abortWait);
    co_await OtaReplyWait::pause(m_timings.abortPause);
    if (m_cancelled) {
        co_return false;
    }
    Json start { { "OTA_START", 1 }, { "SIZE", total }, { "CHECKSUM", manifest.checksum.toStdString() },
        { "VERSION", manifest.versionString.toStdString() } };
    const std::optional<Json> ready
        = co_await waitForResponse(start, { QStringLiteral("OTA_READY"), QStringLiteral("OTA_ERROR") }, m_timings.readyWait);
    if (m_cancelled) {
        co_return false;
    }
    if (!ready || !ready->contains("OTA_READY")) {
        fail(ready ? QStringLiteral("Target rejected OTA_START: ") + valueText(*ready, "OTA_ERROR")
                   : QStringLiteral("Target did not respond to OTA_START"));
        co_return false;
    }
    OtaStatus transferring = m_status;
    transferring.phase = OtaPhase::transferring;
    setStatus(transferring);

    int nextChunk = 0;
    int missCount = 0;
    while (nextChunk < m_chunkCount) {
        if (m_cancelled) {
            co_return false;
        }
        if (missCount > kMaxMisses) {
            fail(QStringLiteral("OTA stalled at chunk %1/%2").arg(nextChunk + 1).arg(m_chunkCount));
            co_return false;
        }
        const Json chunk { { "OTA_CHUNK", nextChunk }, { "DATA", chunkData(nextChunk).toStdString() } };
        const std::optional<Json> ack
            = co_await waitForResponse(chunk, { QStringLiteral("OTA_ACK"), QStringLiteral("OTA_ERROR") }, m_timings.chunkWait);
        if (m_cancelled) {
            co_return false;
        }
        if (ack && ack->contains("OTA_ACK") && (*ack)["OTA_ACK"].is_number()
            && (*ack)["OTA_ACK"].get<double>() == static_cast<double>(nextChunk)) {
            OtaStatus progress = m_status;
            progress.chunksDone = nextChunk + 1;
            progress.bytesSent = std::min<qint64>(static_cast<qint64>(nextChunk + 1) * kChunkSize, total);
            setStatus(progress);
            missCount = 0;
            ++nextChunk;
            continue;
        }
        ++missCount;
        if (ack && ack->contains("OTA_ERROR")) {
            debugPrint(QStringLiteral("[OtaService] Chunk %1 rejected (%2); resending").arg(nextChunk).arg(valueText(*ack, "OTA_ERROR")));
            continue;
        }
        const std::optional<Json> resumable
            = co_await waitForResponse(Json { { "OTA_RESUME", 1 } }, { QStringLiteral("OTA_RESUMABLE") }, m_timings.resumeWait);
        if (m_cancelled) {
            co_return false;
        }
        if (resumable && resumable->contains("OTA_RESUMABLE") && isTruthy((*resumable)["OTA_RESUMABLE"])) {
            qint64 last = -1;
            if (resumable->contains("LAST_CHUNK") && (*resumable)["LAST_CHUNK"].is_number()) {
                last = static_cast<qint64>(std::trunc((*resumable)["LAST_CHUNK"].get<double>()));
            }
            // Only an acknowledgement clears the misses: a target whose every answer goes missing
            // is stopped after the same number of attempts whether its resumes move on or not.
            nextChunk = static_cast<int>(std::max<qint64>(0, last + 1));
            debugPrint(QStringLiteral("[OtaService] Resynced to chunk %1 (board LAST_CHUNK %2)").arg(nextChunk).arg(last));
            OtaStatus resynced = m_status;
            resynced.chunksDone = nextChunk;
            resynced.bytesSent = std::clamp<qint64>(static_cast<qint64>(nextChunk) * kChunkSize, 0, total);
            setStatus(resynced);
            continue;
        }
        debugPrint(QStringLiteral("[OtaService] No ACK; resume unavailable \u2014 retrying %1").arg(nextChunk));
    }

    if (m_cancelled) {
        co_return false;
    }
    co_await OtaReplyWait::pause(m_timings.endPause);
    OtaStatus finalizing = m_status;
    finalizing.phase = OtaPhase::finalizing;
    finalizing.bytesSent = total;
    setStatus(finalizing);
    const std::optional<Json> complete
        = co_await waitForResponse(Json { { "OTA_END", 1 } }, { QStringLiteral("OTA_COMPLETE"), QStringLiteral("OTA_ERROR") },
            m_timings.completeWait);
    if (m_cancelled) {
        co_return false;
    }
    if (complete && complete->contains("OTA_COMPLETE")) {
        const Json& value = (*complete)["OTA_COMPLETE"];
        const bool accepted = (value.is_boolean() && value.get<bool>()) || (value.is_number() && value.get<double>() == 1.0);
        const bool checksumOk = !complete->contains("CHECKSUM_OK") || isTruthy((*complete)["CHECKSUM_OK"]);
        if (accepted && checksumOk) {
            cancelTotalTimeout();
            OtaStatus done;
            done.phase = OtaPhase::complete;
            done.startedAt = m_status.startedAt;
            done.targetVersion = manifest.versionString;
            done.totalBytes = total;
            done.bytesSent = total;
            done.totalChunks = m_chunkCount;
            done.chunksDone = m_chunkCount;
            setStatus(done);
            debugPrint(QStringLiteral("[OtaService] OTA update completed successfully!"));
            co_return true;
        }
        fail(QStringLiteral("Firmware checksum mismatch on target (expected %1, got %2)")
                 .arg(valueText(*complete, "EXPECTED"), valueText(*complete, "RECEIVED")));
        co_return false;
    }
    fail(complete ? QStringLiteral("Finalization error: ") + valueText(*complete, "OTA_ERROR")
                  : QStringLiteral("OTA_COMPLETE not received"));
    co_return false;
}

} // namespace tarvex::target::firmware

#include "moc_ota_service.cpp"
