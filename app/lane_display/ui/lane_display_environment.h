#pragma once

#include "audio/tts_gateway.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ld_discovery.h"
#include "lane_display/solo_reconnect.h"

#include <QString>

#include <functional>
#include <memory>

namespace tarvex
{
class PreferenceStore;
class SecretStore;
} // namespace tarvex

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::training
{
class SessionRepository;
} // namespace tarvex::training

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::target
{
class ManualEntryPassword;
class NetworkScan;
class SavedDeviceRepo;
} // namespace tarvex::target

namespace tarvex::biometrics
{
class VelorinBandService;
} // namespace tarvex::biometrics

namespace tarvex::lane_display
{

class LaneModeViews;
struct PracticeProfileSources;

// What the lane display role's screens run on: the registry's services (any of them may be
// missing), the stores of this machine, and the waits and factories tests replace. One value is
// shared by the entry and every screen it opens.
struct LaneDisplayEnvironment {
    PreferenceStore* preferences = nullptr;
    target::NetworkScan* scan = nullptr;
    target::SavedDeviceRepo* savedDevices = nullptr;
    target::ManualEntryPassword* manualEntry = nullptr;
    storage::DatabaseHelper* database = nullptr;
    training::SessionRepository* sessions = nullptr;
    // The headband the shooter wears; none: the screens keep one that never finds a band.
    biometrics::VelorinBandService* headband = nullptr;

    // A new state service for a screen; empty: one with the protocol's waits.
    std::function<std::unique_ptr<DisplayStateService>()> makeService;
    // Empty: the system's speech engine.
    audio::TtsGateway::EngineFactory speech;
    int autoConnectDelayMs = 1000;
    int resumeDelayMs = 3000;
    SoloReconnectTiming reconnect;
    LdDiscoverySettings discovery;
    int controllerPruneMs = 3000;
    qint64 controllerStaleMs = 8000;
    // Opens the waiting screen's "Practice while you wait" this long after it appeared.
    int practiceOfferMs = 10000;
    // Empty: the practice snapshots folder.
    QString snapshotsFolder;
    // What the snapshot screens ask of the desktop; none: the desktop's own.
    std::shared_ptr<shell::SystemActions> actions;
    // Where the practice pickers find their shooters; empty: the tablet's own stored shooters.
    std::function<PracticeProfileSources()> practiceProfiles;
    // Milliseconds since the epoch; empty: the wall clock.
    std::function<qint64()> nowMs;

    // What the solo modes bring to the shooting screen; none: the plain screen for every mode.
    const LaneModeViews* modeViews = nullptr;

    // Everything the environment lends, kept alive as long as one screen holds it.
    std::shared_ptr<void> keepAlive;

    std::unique_ptr<DisplayStateService> newService() const;
    qint64 now() const;
};

using LaneDisplayEnvironmentPtr = std::shared_ptr<const LaneDisplayEnvironment>;

} // namespace tarvex::lane_display
