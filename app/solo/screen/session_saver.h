#pragma once

#include "platform/json.h"
#include "training/session.h"
#include "training/session_metadata.h"
#include "training/session_timing_preset.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::solo
{

struct HomeScreenState;
class SoloServiceHooks;
class SoloStore;

// The solo screen's session saving: one save writes a copy of the session taken when it starts,
// its finals and three-positions state and its metadata; the background and automatic saves start
// one without waiting.
class SessionSaver : public QObject
{
    Q_OBJECT

public:
    // The state of the finals and three-positions controllers to store beside the session; none
    // when the session has no such controller.
    struct Sources {
        std::function<std::optional<Json>()> finalsState;
        std::function<std::optional<Json>()> threePositionState;
    };

    // hooks: only hooks that outlive the screen, as a save may finish after it; null for none.
    SessionSaver(HomeScreenState& state, const training::SessionTimingPreset& preset,
        std::shared_ptr<SoloStore> store, SoloServiceHooks* hooks, std::chrono::milliseconds writeLimit,
        std::chrono::milliseconds autoSaveInterval, QObject* parent = nullptr);
    ~SessionSaver() override;

    void setSources(Sources sources) { m_sources = std::move(sources); }

    // Each write has its own time limit and a failed one does not stop the next. Never raises.
    // rowsWritten is called once the session's own rows (session, series, shots) are written or
    // their write has failed, before the finals, three-positions and metadata writes; also when
    // there is nothing to save.
    QCoro::Task<> saveSessionState(std::function<void()> rowsWritten = {});
    // Starts saveSessionState without waiting; nextTurn starts it on the next event-loop turn.
    void saveSessionInBackground(bool nextTurn = false, std::function<void()> rowsWritten = {});

    void startAutoSave() { m_autoSaveTimer.start(); }
    void stopAutoSave() { m_autoSaveTimer.stop(); }
    bool autoSaveRunning() const { return m_autoSaveTimer.isActive(); }

    // The session as the next save would write it.
    training::Session sessionForSave() const;

private:
    struct Snapshot;
    Snapshot snapshot() const;
    static QCoro::Task<> runSave(Snapshot snapshot, std::shared_ptr<SoloStore> store, QPointer<SessionSaver> saver,
        std::function<void()> rowsWritten);

    HomeScreenState& m_state;
    const training::SessionTimingPreset& m_preset;
    std::shared_ptr<SoloStore> m_store;
    SoloServiceHooks* m_hooks;
    std::chrono::milliseconds m_writeLimit;
    Sources m_sources;
    QTimer m_autoSaveTimer;
};

} // namespace tarvex::solo
