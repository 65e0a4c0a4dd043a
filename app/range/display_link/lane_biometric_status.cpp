/*
 * Turns what the biometrics hub holds for a lane into small JSON objects for display. One path
 * gives the live status from the latest sample and pairing state, the other the curves and figures
 * around the newest shot window. Both only read the hub, and both return nothing when their basic
 * data is missing. Window data is treated as unchecked input: types are tested, non-finite numbers
 * dropped and most results bounded before a cast, and an optional part that is unusable just
 * leaves its keys out.
 */
#include "range/display_link/lane_biometric_status.h"

#include "range/display_link/lane_biometrics_hub.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

namespace
{

// Entries that are not finite numbers are skipped, so the result can be shorter than the JSON
// array. An empty list can mean a missing key, a value that is no array, or nothing usable in it.
QList<double> numbersOf(const Json& object, const char* key)
{
    QList<double> out;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return out;
    }
    for (const Json& value : *found) {
        if (value.is_number() && std::isfinite(value.get<double>())) {
            out.append(value.get<double>());
        }
    }
    return out;
}

int clampedPercent(double value)
{
    // Checked before the cast: a number outside int's range (or none at all) makes the cast undefined.
    return std::isfinite(value) ? static_cast<int>(std::clamp(std::round(value), 0.0, 100.0)) : 0;
}

// A whole number of the status from an outside reading, held within [lowest, most] before it is cast.
int boundedWhole(double value, double lowest, double most)
{
    return std::isfinite(value) ? static_cast<int>(std::clamp(std::round(value), lowest, most)) : 0;
}

} // namespace

bool isLiveEntryStale(const LaneBiometricSample& entry, const QDateTime& now)
{
    // A receipt time later than now gives a negative age, which counts as fresh.
    return entry.receivedAt.msecsTo(now) > kLiveEntryStaleMs;
}

std::optional<Json> laneBiometricStatus(const LaneBiometricsHub& hub, int lane, const QDateTime& now)
{
    const std::optional<LaneBiometricSample> entry = hub.laneBiometrics(lane);
    if (!entry || isLiveEntryStale(*entry, now)) {
        return std::nullopt;
    }
    const std::optional<LanePairingState> pairing = hub.laneBiometricsStatus(lane);
    // A lane with no pairing state at all still gets a status; only an explicit "disconnected"
    // withholds it.
    if (pairing && pairing->state == QLatin1String("disconnected")) {
        return std::nullopt;
    }
    // The pulse is trusted only with the signal on, a positive rate and a quality strictly above
    // 0.4. Otherwise "ok" is false and "bpm" is left out rather than sent as 0.
    const bool ok = entry->ecgOn && entry->bpm > 0 && entry->ecgQuality > 0.4;
    Json status = Json::object();
    // The hub keeps no impossible reading; the status is cast-safe on its own all the same.
    status["focus"] = boundedWhole(entry->focus, -1000.0, 1000.0);
    if (ok) {
        status["bpm"] = boundedWhole(entry->bpm, 0.0, 1000.0);
    }
    status["ok"] = ok;
    status["blinks"] = entry->blinks;
    return status;
}

QList<double> resampleTo48(const QList<double>& values)
{
    const qsizetype n = values.size();
    if (n <= 48) {
        return values;
    }
    QList<double> out;
    out.reserve(48);
    for (int j = 0; j < 48; ++j) {
        // Spreads 48 picks evenly over the indices 0 to n - 1, without averaging. With 95 values
        // the step is 94 / 47 = 2, so indices 0, 2, 4 up to 94 are taken.
        out.append(values.at(static_cast<qsizetype>(std::round(j * double(n - 1) / 47.0))));
    }
    return out;
}

std::optional<Json> parseLaneShotWindow(const LaneBiometricsHub& hub, int lane)
{
    const QList<Json> windows = hub.windows(lane);
    if (windows.isEmpty()) {
        return std::nullopt;
    }
    const Json& window = windows.last();
    const auto focus = window.find("focus");
    if (focus == window.end() || !focus->is_object()) {
        return std::nullopt;
    }
    const QList<double> curve = numbersOf(*focus, "curve");
    if (curve.isEmpty()) {
        return std::nullopt;
    }
    Json shot = Json::object();
    // The hub's running count names the shot when it is positive; otherwise the number of windows
    // held stands in.
    shot["shot"] = hub.windowCount(lane) > 0 ? hub.windowCount(lane) : static_cast<int>(windows.size());
    Json focusCurve = Json::array();
    for (double value : resampleTo48(curve)) {
        focusCurve.push_back(clampedPercent(value));
    }
    shot["focusCurve"] = focusCurve;
    const auto breakIndex = focus->find("break_index");
    if (breakIndex != focus->end() && breakIndex->is_number()) {
        const double index = breakIndex->get<double>();
        // The index refers to the full curve, not the thinned one, and is checked before the cast.
        // A fractional index is cut down, so 12.7 reads value 12.
        if (index >= 0 && index < curve.size()) {
            shot["focusAtShot"] = clampedPercent(curve.at(static_cast<qsizetype>(index)));
        }
    }
    std::optional<double> lastBlink;
    for (double rel : numbersOf(*focus, "blinks_rel")) {
        // Times are relative to the shot, in seconds, with negative ones before it. From -0.8,
        // -0.25 and 0.1 the latest not after the shot is -0.25, which gives "blinkMsBefore" 250.
        if (rel <= 0 && (!lastBlink || rel > *lastBlink)) {
            lastBlink = rel;
        }
    }
    if (lastBlink) {
        // A blink minutes before the shot is as good as none; an hour is the most one counts.
        shot["blinkMsBefore"] = boundedWhole(std::abs(*lastBlink) * 1000.0, 0.0, 3600.0 * 1000.0);
    }
    const auto ecg = window.find("ecg");
    if (ecg != window.end() && ecg->is_object()) {
        std::optional<double> before;
        std::optional<double> after;
        for (double rel : numbersOf(*ecg, "beats_rel")) {
            // Finds the beats on either side of the shot, whatever order the list is in; a beat
            // exactly at 0 counts as before.
            if (rel <= 0 && (!before || rel > *before)) {
                before = rel;
            }
            if (rel > 0 && (!after || rel < *after)) {
                after = rel;
            }
        }
        if (before && after && *after > *before) {
            // The rate comes from the one interval that spans the shot: beats at -0.5 and 0.3 are
            // 0.8 s apart, which gives 75. A result of 250 or more is dropped, not clamped.
            const double bpm = 60.0 / (*after - *before);
            if (bpm > 0 && bpm < 250) {
                shot["bpmAtShot"] = static_cast<int>(std::round(bpm));
            }
        }
        const QList<double> samples = resampleTo48(numbersOf(*ecg, "samples"));
        if (!samples.isEmpty()) {
            const auto [lo, hi] = std::minmax_element(samples.cbegin(), samples.cend());
            const double span = *hi - *lo;
            Json heart = Json::array();
            for (double value : samples) {
                // Scales the trace to its own lowest and highest sample, so 2, 4, 6 become 0, 50,
                // 100. A flat trace has no span to divide by and is drawn at 50.
                heart.push_back(span > 0 ? clampedPercent((value - *lo) / span * 100.0) : 50);
            }
            shot["heartCurve"] = heart;
        }
    }
    const auto emg = window.find("emg");
    if (emg != window.end() && emg->is_object()) {
        const QList<double> envelope = numbersOf(*emg, "envelope");
        if (!envelope.isEmpty()) {
            Json trigger = Json::array();
            for (double value : resampleTo48(envelope)) {
                // Unlike the focus and heart curves, the envelope keeps its own scale and is
                // neither rounded nor clamped.
                trigger.push_back(value);
            }
            shot["triggerCurve"] = trigger;
            shot["emgOk"] = true;
        }
    }
    return shot;
}

} // namespace tarvex::range
