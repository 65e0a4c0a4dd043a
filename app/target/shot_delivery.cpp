#include "target/shot_delivery.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <exception>
#include <utility>

namespace tarvex::target
{

namespace
{

constexpr const char* kShotDeliveryTag = "ConnectionHandler";

} // namespace

ShotDelivery::ShotDelivery(OwnerSink onShot)
    : m_onShot(std::move(onShot))
{
}

void ShotDelivery::setCalibrationSink(QObject* context, std::function<void(const training::Shot&)> sink)
{
    m_calibrationContext = context;
    m_calibrationSink = std::move(sink);
}

void ShotDelivery::releaseRead()
{
    --m_readDepth;
    deliverPending();
}

void ShotDelivery::deliver(const training::Shot& shot, std::optional<Json> reply)
{
    // Handed over once the read is handled, in arrival order, each to the sink first.
    PendingShot pending { shot, std::move(reply), {}, {} };
    if (m_calibrationSink && m_calibrationContext) {
        pending.sinkContext = m_calibrationContext;
        pending.sink = m_calibrationSink;
    }
    m_pendingShots.push_back(std::move(pending));
    if (m_readDepth == 0) {
        // Not inside a read (a report handed in by itself): its handling is done now.
        deliverPending();
    }
}

void ShotDelivery::deliverPending()
{
    // No timer turn: the shot goes on to the screen in the same pass of the event loop.
    if (m_readDepth > 0 || m_delivering) {
        return;
    }
    QPointer<ShotDelivery> self(this);
    m_delivering = true;
    // The owner's callback may end the link; the shots after it go with it.
    const OwnerSink onShot = m_onShot;
    // Shots a callback's own read gives wait for those before them.
    while (!m_pendingShots.empty()) {
        // Swapped, not copied: both lists keep their room for the next reads.
        std::vector<PendingShot> pending;
        pending.swap(m_deliveringShots);
        pending.swap(m_pendingShots);
        for (const PendingShot& each : pending) {
            if (each.sink && each.sinkContext) {
                try {
                    each.sink(each.shot);
                } catch (...) {
                    debugLog(kShotDeliveryTag,
                        QStringLiteral("Calibration sink failed: ")
                            + errorText(std::current_exception()));
                }
            }
            if (!self) {
                return;
            }
            if (onShot) {
                try {
                    onShot(each.shot, each.reply);
                } catch (...) {
                    debugLog(kShotDeliveryTag,
                        QStringLiteral("Shot delivery failed: ")
                            + errorText(std::current_exception()));
                }
            }
            if (!self) {
                return;
            }
        }
        pending.clear();
        pending.swap(m_deliveringShots);
    }
    m_delivering = false;
}

} // namespace tarvex::target
