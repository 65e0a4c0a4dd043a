#pragma once

#include "training/stored_names.h"

namespace tarvex::simulation
{

// Who shoots a seat of a range final: a real shooter on a real lane, or a replayed finalist.
enum class SeatKind { real, ghost };
// Why a seat went out: the historical schedule, the lowest live seat when no scheduled ghost is
// left, or a real shooter who was last (also after a real shoot-off).
enum class TxFinalsElimKind { scheduledGhost, liveLowestFallback, realLast };
// The firing windows of a range final, in schedule order.
enum class AcademyFinalsWindow { sighting, series1, series2, single, medal, breakGap, done };
enum class TxFinalsPacing { autoPacing, manual };
// No command running, or the gap after "LOAD" before "START".
enum class TxFinalsCommandPhase { idle, loadGap };
enum class TxFinalsShotRowKind { fired, dnf, beyond };
// The sections of the para class list.
enum class ParaClassGroup { pistol, rifle, vi };

// "Sighting", "Series 1", "Series 2", "Shot <n>", "Medal shot <n>", "Break"; empty when done.
QString windowLabel(AcademyFinalsWindow window, int shotNumber);

} // namespace tarvex::simulation

namespace tarvex::training
{

template <> struct StoredNames<simulation::SeatKind> {
    static constexpr std::string_view prefix { "SeatKind" };
    static constexpr std::array<std::string_view, 2> names { "real", "ghost" };
    static constexpr simulation::SeatKind fallback = simulation::SeatKind::real;
};

template <> struct StoredNames<simulation::TxFinalsElimKind> {
    static constexpr std::string_view prefix { "TxFinalsElimKind" };
    static constexpr std::array<std::string_view, 3> names { "scheduledGhost", "liveLowestFallback",
        "realLast" };
    static constexpr simulation::TxFinalsElimKind fallback = simulation::TxFinalsElimKind::scheduledGhost;
};

template <> struct StoredNames<simulation::AcademyFinalsWindow> {
    static constexpr std::string_view prefix { "AcademyFinalsWindow" };
    static constexpr std::array<std::string_view, 7> names { "sighting", "series1", "series2", "single",
        "medal", "breakGap", "done" };
    static constexpr simulation::AcademyFinalsWindow fallback = simulation::AcademyFinalsWindow::sighting;
};

// "auto" is a keyword in C++, so the enumerator carries another name; the stored name is "auto".
template <> struct StoredNames<simulation::TxFinalsPacing> {
    static constexpr std::string_view prefix { "TxFinalsPacing" };
    static constexpr std::array<std::string_view, 2> names { "auto", "manual" };
    static constexpr simulation::TxFinalsPacing fallback = simulation::TxFinalsPacing::autoPacing;
};

template <> struct StoredNames<simulation::TxFinalsCommandPhase> {
    static constexpr std::string_view prefix { "TxFinalsCommandPhase" };
    static constexpr std::array<std::string_view, 2> names { "idle", "loadGap" };
    static constexpr simulation::TxFinalsCommandPhase fallback = simulation::TxFinalsCommandPhase::idle;
};

template <> struct StoredNames<simulation::TxFinalsShotRowKind> {
    static constexpr std::string_view prefix { "TxFinalsShotRowKind" };
    static constexpr std::array<std::string_view, 3> names { "fired", "dnf", "beyond" };
    static constexpr simulation::TxFinalsShotRowKind fallback = simulation::TxFinalsShotRowKind::fired;
};

template <> struct StoredNames<simulation::ParaClassGroup> {
    static constexpr std::string_view prefix { "ParaClassGroup" };
    static constexpr std::array<std::string_view, 3> names { "pistol", "rifle", "vi" };
    static constexpr simulation::ParaClassGroup fallback = simulation::ParaClassGroup::pistol;
};

} // namespace tarvex::training
