/*
 * Builds the ECG and focus windows around a shot, reads ECG and EMG windows back from stored rows,
 * and turns the windows of one shot into a JSON payload. Times enter as absolute milliseconds and
 * leave as seconds from the shot. The break index ties values to time: value i lies (i -
 * breakIndex) / fs seconds from the shot. Stored rows are read leniently, with fallbacks for the
 * numbers, but a row without a usable value gives no window.
 */
#include "biometrics/band/shot_windows.h"

#include "biometrics/band/trigger_activation.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// Both ends of the range count as inside. Input order does not matter, because the result is
// sorted, and times that occur twice stay twice.
QList<double> relativeSeconds(const QList<qint64>& timesMs, qint64 shotTs, double from, double to)
{
    QList<double> out;
    for (qint64 t : timesMs) {
        const double r = double(t - shotTs) / 1000.0;
        if (r >= from && r <= to) {
            out.append(r);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Starting from an explicit array makes an empty list come out as [] and not as null.
Json numbers(const QList<double>& values)
{
    Json out = Json::array();
    for (double v : values) {
        out.push_back(v);
    }
    return out;
}

std::optional<qint64> timestampOf(const Json& row)
{
    if (!row.is_object()) {
        return std::nullopt;
    }
    const auto found = row.find("timestamp");
    if (found == row.end() || !found->is_number()) {
        return std::nullopt;
    }
    const double value = found->get<double>();
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Floor rounds towards the past for negative values too: 1000.9 becomes 1000 and -0.5 becomes
    // -1.
    return static_cast<qint64>(std::floor(value));
}

std::optional<QList<double>> parseValueText(const Json& stored, const char* key)
{
    if (!stored.is_object()) {
        return std::nullopt;
    }
    const auto found = stored.find(key);
    if (found == stored.end() || !found->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(found->get<std::string>());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QList<double> values;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const double value = piece.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            values.append(value);
        }
    }
    if (values.isEmpty()) {
        return std::nullopt;
    }
    return values;
}

qint64 integerOr(const Json& stored, const char* key, qint64 fallback)
{
    const auto found = stored.find(key);
    if (found == stored.end() || !found->is_number()) {
        return fallback;
    }
    const double value = found->get<double>();
    // The limit lies just below 2^53, up to which a double holds every whole number exactly, and
    // it keeps the cast within the range of qint64.
    if (!std::isfinite(value) || std::abs(value) > 9.0e15) {
        return fallback;
    }
    return static_cast<qint64>(value);
}

double numberOr(const Json& stored, const char* key, double fallback)
{
    const auto found = stored.find(key);
    if (found == stored.end() || !found->is_number()) {
        return fallback;
    }
    const double value = found->get<double>();
    return std::isfinite(value) ? value : fallback;
}

// A stored window row: its values under the key as comma-separated text, with the shot time,
// the rate (50 when missing) and the break index.
template <typename Window>
std::optional<Window> parseStoredWindow(const Json& stored, const char* key, QList<double> Window::*values)
{
    // This comes first because it also turns away rows that are not objects; the lookups below
    // rely on that. Fields of the window not set here, such as the ECG beats and phase, keep their
    // defaults.
    const std::optional<QList<double>> parsed = parseValueText(stored, key);
    if (!parsed) {
        return std::nullopt;
    }
    Window window;
    window.shotTs = integerOr(stored, "shot_timestamp", 0);
    window.fs = numberOr(stored, "fs", 50.0);
    // Clamped while still 64 bits wide, so that the narrowing to int cannot change the value.
    window.breakIndex = static_cast<int>(std::clamp<qint64>(integerOr(stored, "break_index", 0), INT_MIN, INT_MAX));
    window.*values = *parsed;
    return window;
}

} // namespace

// Takes the latest beat at or before the time and the earliest one after it, so the list may be
// unsorted. A beat exactly at the time counts as the previous one: with beats at 1000, 2000 and
// 3000, time 2000 gives 0 and 2500 gives 0.5.
std::optional<double> cardiacPhaseAt(qint64 timeMs, const QList<qint64>& beatTimesMs)
{
    std::optional<qint64> previous;
    std::optional<qint64> next;
    for (qint64 beat : beatTimesMs) {
        if (beat <= timeMs) {
            if (!previous || beat > *previous) {
                previous = beat;
            }
        } else if (!next || beat < *next) {
            next = beat;
        }
    }
    if (!previous || !next) {
        return std::nullopt;
    }
    // The next beat is strictly later than the previous one, so the divisor is never zero.
    return std::clamp(double(timeMs - *previous) / double(*next - *previous), 0.0, 1.0);
}

std::optional<double> cardiacPhaseAt(qint64 timeMs, const Json& rows)
{
    QList<qint64> times;
    if (rows.is_array()) {
        for (const Json& row : rows) {
            if (const auto t = timestampOf(row)) {
                times.append(*t);
            }
        }
    }
    return cardiacPhaseAt(timeMs, times);
}

EcgShotWindow analyzeEcgWindow(
    int breakIndex, const QList<qint64>& beatTimesMs, const QList<double>& samples, qint64 shotTs, double fs)
{
    EcgShotWindow window;
    window.shotTs = shotTs;
    window.fs = fs;
    window.breakIndex = breakIndex;
    window.samples = samples;
    // With break index 500, 750 samples and 50 a second, the range runs from -10 s to 5 s.
    window.beatsRel = relativeSeconds(beatTimesMs, shotTs, -breakIndex / fs, (samples.size() - breakIndex) / fs);
    window.beatCount = static_cast<int>(window.beatsRel.size());
    // The phase uses the whole beat list and not just the beats inside the window, so a neighbour
    // beyond the window's edge still counts.
    window.cardiacPhase = cardiacPhaseAt(shotTs, beatTimesMs);
    // The phase wraps at a beat, so closeness shows at both ends. With beats 1000 ms apart, a shot
    // less than 150 ms after one beat or before the next is on the beat.
    window.onBeat = window.cardiacPhase && (*window.cardiacPhase < 0.15 || *window.cardiacPhase > 0.85);
    return window;
}

FocusShotWindow buildFocusShotWindow(const QList<double>& alpha, const QList<qint64>& blinkTimesMs, int breakIndex,
    const QList<double>& focus, qint64 shotTs)
{
    FocusShotWindow window;
    window.shotTs = shotTs;
    window.fs = 10.0;
    window.breakIndex = breakIndex;
    window.curve = focus;
    window.alphaCurve = alpha;
    // The range follows the length of the focus curve; the alpha curve has no say in it.
    window.blinksRel = relativeSeconds(blinkTimesMs, shotTs, -breakIndex / 10.0, (focus.size() - breakIndex) / 10.0);
    return window;
}

std::optional<EcgShotWindow> parseEcgShotWindow(const Json& stored)
{
    return parseStoredWindow<EcgShotWindow>(stored, "samples", &EcgShotWindow::samples);
}

std::optional<EmgShotWindow> parseEmgShotWindow(const Json& stored)
{
    return parseStoredWindow<EmgShotWindow>(stored, "envelope", &EmgShotWindow::envelope);
}

Json biometricShotWindowJson(const FocusShotWindow& focus, const std::optional<EcgShotWindow>& ecg,
    const std::optional<EmgShotWindow>& emg)
{
    Json out = Json::object();
    out["shot_ts"] = focus.shotTs;
    Json focusPart = Json::object();
    focusPart["fs"] = focus.fs;
    focusPart["break_index"] = focus.breakIndex;
    focusPart["curve"] = numbers(focus.curve);
    focusPart["blinks_rel"] = numbers(focus.blinksRel);
    out["focus"] = focusPart;
    // The shot time is the key that joins the windows. One left from another shot is dropped, and
    // its part is then absent from the payload, not null.
    if (ecg && ecg->shotTs == focus.shotTs) {
        Json part = Json::object();
        part["fs"] = ecg->fs;
        part["break_index"] = ecg->breakIndex;
        part["samples"] = numbers(ecg->samples);
        part["beats_rel"] = numbers(ecg->beatsRel);
        part["cardiac_phase"] = ecg->cardiacPhase ? Json(*ecg->cardiacPhase) : Json(nullptr);
        part["on_beat"] = ecg->onBeat;
        out["ecg"] = part;
    }
    if (emg && emg->shotTs == focus.shotTs) {
        // The activation is worked out from the envelope on each call, since the EMG window does
        // not carry it.
        const TriggerActivation activation = analyzeTriggerWindow(emg->envelope, emg->breakIndex, emg->fs);
        Json part = Json::object();
        part["fs"] = emg->fs;
        part["break_index"] = emg->breakIndex;
        part["envelope"] = numbers(emg->envelope);
        part["smoothness"] = activation.smoothness;
        part["time_to_peak_ms"] = activation.timeToPeakMs ? Json(*activation.timeToPeakMs) : Json(nullptr);
        out["emg"] = part;
    }
    return out;
}

} // namespace tarvex::biometrics
