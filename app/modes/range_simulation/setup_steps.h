#pragma once

#include "training/stored_names.h"

namespace tarvex::simulation
{

// The steps of the setup wizards, in order: back goes one step towards the first, and from the
// first step leaves the wizard.
enum class SimulationSetupStep { gender, discipline, competition };
enum class FinalsSetupStep { gender, discipline, final };
enum class ParaSetupStep { phase, paraClass, competition };

} // namespace tarvex::simulation

namespace tarvex::training
{

template <> struct StoredNames<simulation::SimulationSetupStep> {
    static constexpr std::string_view prefix { "SimulationSetupStep" };
    static constexpr std::array<std::string_view, 3> names { "gender", "discipline", "competition" };
    static constexpr simulation::SimulationSetupStep fallback = simulation::SimulationSetupStep::gender;
};

template <> struct StoredNames<simulation::FinalsSetupStep> {
    static constexpr std::string_view prefix { "FinalsSetupStep" };
    static constexpr std::array<std::string_view, 3> names { "gender", "discipline", "final" };
    static constexpr simulation::FinalsSetupStep fallback = simulation::FinalsSetupStep::gender;
};

template <> struct StoredNames<simulation::ParaSetupStep> {
    static constexpr std::string_view prefix { "ParaSetupStep" };
    static constexpr std::array<std::string_view, 3> names { "phase", "paraClass", "competition" };
    static constexpr simulation::ParaSetupStep fallback = simulation::ParaSetupStep::phase;
};

} // namespace tarvex::training
