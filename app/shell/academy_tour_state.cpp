/*
 * Writes a player's Academy tour state as a JSON object, reads it back without failing on
 * malformed values, and hashes it in line with the struct's equality; toJson and fromJson must
 * agree on the key names.
 */
#include "shell/academy_tour_state.h"

namespace tarvex::shell
{

Json AcademyTourState::toJson() const
{
    Json seen = Json::object();
    for (auto it = modeDetailsSeen.cbegin(); it != modeDetailsSeen.cend(); ++it) {
        seen[it.key().toStdString()] = it.value();
    }
    Json json = Json::object();
    json["tourDismissed"] = tourDismissed;
    json["modeDetailsSeen"] = std::move(seen);
    return json;
}

AcademyTourState AcademyTourState::fromJson(const Json& json)
{
    AcademyTourState state;
    if (!json.is_object()) {
        return state;
    }
    const auto dismissed = json.find("tourDismissed");
    // The type test stands before get<bool>, which would throw on a number or a text.
    state.tourDismissed = dismissed != json.end() && dismissed->is_boolean() && dismissed->get<bool>();
    const auto seen = json.find("modeDetailsSeen");
    if (seen != json.end() && seen->is_object()) {
        for (auto it = seen->begin(); it != seen->end(); ++it) {
            // A mode with a non-boolean value keeps its key and reads as false: {"a": 1, "b":
            // true} gives a false and b true.
            state.modeDetailsSeen.insert(
                QString::fromStdString(it.key()), it.value().is_boolean() && it.value().get<bool>());
        }
    }
    return state;
}

size_t qHash(const AcademyTourState& state, size_t seed) noexcept
{
    seed = qHashMulti(seed, state.tourDismissed);
    // QMap iterates in key order, so equal maps hash alike.
    for (auto it = state.modeDetailsSeen.cbegin(); it != state.modeDetailsSeen.cend(); ++it) {
        seed = qHashMulti(seed, it.key(), it.value());
    }
    return seed;
}

} // namespace tarvex::shell
