#pragma once

#include "training/stored_names.h"

namespace tarvex::solo
{

// The stages of a VE Divodavodo session, easiest first.
enum class TXTrainerStage { beginner, amateur, pro, champion };

} // namespace tarvex::solo

template <> struct tarvex::training::StoredNames<tarvex::solo::TXTrainerStage> {
    static constexpr std::string_view prefix { "TXTrainerStage" };
    static constexpr std::array<std::string_view, 4> names { "beginner", "amateur", "pro", "champion" };
    static constexpr tarvex::solo::TXTrainerStage fallback = tarvex::solo::TXTrainerStage::beginner;
};
