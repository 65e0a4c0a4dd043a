#pragma once

#include "modes/mode_timers.h"

#include <functional>
#include <memory>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::solo
{
struct SoloModeEngines;
} // namespace tarvex::solo

namespace tarvex::shadow
{

struct ShadowDesktopPresenters;

using DatabaseLookup = std::function<std::shared_ptr<storage::DatabaseHelper>()>;

// Puts the Rizuro Vorize race among the solo screen's engines; its clocks come from the source, its
// races are filed in the database the lookup gives and shown through the presenters as they are
// when a race starts. The presenters stay with their owner.
void registerShadowFinals(solo::SoloModeEngines& engines, DatabaseLookup database,
    const ShadowDesktopPresenters& presenters, modes::ModeTimerSource& timers = modes::loopTimerSource());
// The same for Vidovu Rizod; its rows go into the Academy history of the database the lookup gives.
void registerShadowMatch(solo::SoloModeEngines& engines, DatabaseLookup database,
    const ShadowDesktopPresenters& presenters, modes::ModeTimerSource& timers = modes::loopTimerSource());

} // namespace tarvex::shadow
