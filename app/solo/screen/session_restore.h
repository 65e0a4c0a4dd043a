#pragma once

#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::solo
{

struct HomeScreenState;
class SoloFinalsController;
class SoloRifle3PController;
class SoloRifle3PFinalsController;
class SoloStore;

// Takes a saved session up again on the solo screen: its state at once, then, once the rest of the
// start-up has run, the stored metadata, finals and three-positions state, and the clock.
class SessionRestore : public QObject
{
    Q_OBJECT

public:
    // What the screen owns that a restore reaches; asked when needed, as they come later.
    struct Screen {
        std::function<bool()> isShown;
        std::function<SoloFinalsController*()> finalsController;
        std::function<SoloRifle3PController*()> rifle3PController;
        std::function<SoloRifle3PFinalsController*()> rifle3PFinalsController;
        std::function<int()> shotsPerPosition;
        std::function<void()> startClock;
    };

    SessionRestore(HomeScreenState& state, const training::SessionTimingPreset& preset,
        std::shared_ptr<SoloStore> store, Screen screen, QObject* parent = nullptr);

    // Runs up to its first wait at once. Never raises.
    QCoro::Task<> restore(training::Session session);

Q_SIGNALS:
    void changed();
    void currentSeriesChanged(int index);

private:
    void leavePlaceholdersOutOfTotals();
    QCoro::Task<> restoreStoredParts(training::Session session);

    HomeScreenState& m_state;
    const training::SessionTimingPreset& m_preset;
    std::shared_ptr<SoloStore> m_store;
    Screen m_screen;
};

} // namespace tarvex::solo
