#pragma once

#include "platform/json.h"
#include "training/shot.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace tarvex::target
{

// Hands a link's shots over in arrival order, each to the calibration sink first and then to the
// owner, once the read they came in is handled. A QObject only so that a handover notices when an
// owner's callback ended the link (and this with it).
class ShotDelivery : public QObject
{
public:
    using OwnerSink = std::function<void(const training::Shot&, const std::optional<Json>&)>;

    explicit ShotDelivery(OwnerSink onShot);

    // Shots go to the sink before the owner while the context lives.
    void setCalibrationSink(QObject* context, std::function<void(const training::Shot&)> sink);
    bool hasCalibrationSink() const { return m_calibrationSink && m_calibrationContext; }

    // A read is being handled: its shots wait until the outermost read is done.
    void holdForRead() { ++m_readDepth; }
    // The read is done; the shots of the reads handled so far go, once the outermost one is done.
    void releaseRead();
    void deliver(const training::Shot& shot, std::optional<Json> reply);

private:
    void deliverPending();

    struct PendingShot {
        training::Shot shot;
        std::optional<Json> reply;
        QPointer<QObject> sinkContext;
        std::function<void(const training::Shot&)> sink;
    };

    OwnerSink m_onShot;
    QPointer<QObject> m_calibrationContext;
    std::function<void(const training::Shot&)> m_calibrationSink;
    std::vector<PendingShot> m_pendingShots;
    std::vector<PendingShot> m_deliveringShots;
    int m_readDepth = 0;
    bool m_delivering = false;
};

} // namespace tarvex::target
