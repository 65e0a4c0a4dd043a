/*
 * Connects the lanes' biometrics hub to a writer by installing function objects in the hub's four
 * callback members. While started, samples, pairing changes, shot windows and stream messages go
 * from the hub into the writer, which a repeating timer flushes. The callbacks hold plain pointers
 * to the bridge or its writer, so unhook must remove them before either goes. It knows its own by
 * type and pointer, and leaves alone a hand-off that someone else installed since.
 */
#include "range/display_link/lane_biometric_recorder_bridge.h"

#include "range/display_link/lane_biometrics_hub.h"

namespace tarvex::range
{

// The hand-off installed in the hub; its type lets the bridge tell its own slots from others.
struct LaneBiometricRecorderBridge::Slot {
    LaneBiometricRecorderBridge* bridge;

    void operator()(const LaneBiometricSample& s) const
    {
        const std::optional<QString> player = bridge->m_playerOfLane ? bridge->m_playerOfLane(s.lane) : std::nullopt;
        // Heart and muscle readings are passed only while their signal is on; otherwise the writer
        // gets no value, so a missing signal can't be taken for a measured zero. A lane without a
        // known shooter is still recorded, with no player.
        bridge->m_writer.addBiometricSample(s.lane, player, s.sentAt, s.focus, s.distraction, s.blinks,
            s.ecgOn ? std::optional<double>(s.bpm) : std::nullopt,
            s.ecgOn ? std::optional<double>(s.ecgQuality) : std::nullopt,
            s.emgOn ? std::optional<double>(s.emgEnvelope) : std::nullopt,
            s.emgOn ? std::optional<double>(s.emgQuality) : std::nullopt, s.battery);
    }
    void operator()(const LanePairingState& p) const
    {
        const std::optional<QString> player = bridge->m_playerOfLane ? bridge->m_playerOfLane(p.lane) : std::nullopt;
        bridge->m_writer.addPairingEvent(p.at, p.device, p.lane, player, p.state);
    }
};

namespace
{

// The window and stream hand-offs take the same message type, so they are told apart by their own types.
struct WindowSlot {
    biometrics::BiometricsWriter* writer;
    std::function<std::optional<QString>(int)> playerOfLane;
    void operator()(const Json& message) const { writer->addShotWindow(message, playerOfLane); }
};

struct StreamSlot {
    biometrics::BiometricsWriter* writer;
    void operator()(const Json& message) const { writer->ingestBiometricStream(message); }
};

// target() returns null unless the function holds exactly a SlotType, so an empty or foreign
// callback is not owned. Comparing the writer then tells this bridge's slot from that of another
// bridge.
template <typename SlotType, typename Function> bool ownedBy(const Function& function, const void* owner)
{
    const SlotType* slot = function.template target<SlotType>();
    return slot != nullptr && static_cast<const void*>(slot->writer) == owner;
}

} // namespace

LaneBiometricRecorderBridge::LaneBiometricRecorderBridge(QPointer<storage::DatabaseHelper> helper,
    LaneBiometricsHub& hub, PlayerOfLane playerOfLane, biometrics::BiometricsWriter::SessionIdSource sessionId,
    int flushMs, QObject* parent)
    : QObject(parent)
    , m_hub(&hub)
    , m_playerOfLane(std::move(playerOfLane))
    , m_writer(std::move(helper), std::move(sessionId))
    , m_flushMs(flushMs)
{
    connect(&m_flush, &QTimer::timeout, this, [this] { m_writer.flushBiometricBuffers(); });
}

LaneBiometricRecorderBridge::~LaneBiometricRecorderBridge()
{
    // Nothing may call into a writer that is going away.
    unhook();
}

void LaneBiometricRecorderBridge::startRecorderBridge()
{
    // A second start changes nothing, and without a hub the bridge stays unstarted.
    if (m_started || !m_hub) {
        return;
    }
    m_started = true;
    // Each assignment replaces whatever callback the hub held before.
    m_hub->onSample = Slot { this };
    m_hub->onPairing = Slot { this };
    m_hub->onWindow = WindowSlot { &m_writer, m_playerOfLane };
    m_hub->onStream = StreamSlot { &m_writer };
    m_flush.start(m_flushMs);
}

void LaneBiometricRecorderBridge::stopRecorderBridge()
{
    if (!m_started) {
        return;
    }
    // Unhooking first means no new sample arrives behind the last flush. It also clears m_started,
    // so the bridge can be started again.
    unhook();
    m_writer.flushBiometricBuffers();
}

void LaneBiometricRecorderBridge::unhook()
{
    m_started = false;
    m_flush.stop();
    // The hub may have been destroyed first; the QPointer is then null and there is nothing to
    // take back.
    if (m_hub) {
        const Slot* sample = m_hub->onSample.target<Slot>();
        if (sample != nullptr && sample->bridge == this) {
            m_hub->onSample = {};
        }
        const Slot* pairing = m_hub->onPairing.target<Slot>();
        if (pairing != nullptr && pairing->bridge == this) {
            m_hub->onPairing = {};
        }
        if (ownedBy<WindowSlot>(m_hub->onWindow, &m_writer)) {
            m_hub->onWindow = {};
        }
        if (ownedBy<StreamSlot>(m_hub->onStream, &m_writer)) {
            m_hub->onStream = {};
        }
    }
}

} // namespace tarvex::range

#include "moc_lane_biometric_recorder_bridge.cpp"
