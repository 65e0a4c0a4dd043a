/*
 * Reads, writes, hashes and describes the announcement preferences. fromJson hands the work to a
 * reader that throws on bad fields, and turns such a failure into a log line and a default record.
 * The voice has its own guard inside that reader, so a bad voice doesn't cost the other settings.
 * The text form builds on the summary label and adds volume and rate as percentages.
 */
#include "shell/training_app_announcement_preferences.h"

#include "platform/debug_log.h"
#include "shell/pref_json_fields.h"

#include <QStringList>
#include <cmath>

namespace tarvex::shell
{

namespace
{

// Lets errors from the plain fields pass to fromJson, which then discards everything read so far.
// A new field needs an entry here, in toJson and in qHash.
TrainingAppAnnouncementPreferences readAnnouncementPreferences(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("TrainingAppAnnouncementPreferences"));
    // Fallback values come from a default-constructed record, so they can't drift from the
    // defaults of the type.
    const TrainingAppAnnouncementPreferences defaults;
    TrainingAppAnnouncementPreferences prefs;
    prefs.isEnabled = readBool(json, "isEnabled", defaults.isEnabled);
    prefs.announceScores = readBool(json, "announceScores", defaults.announceScores);
    prefs.announceClockPosition = readBool(json, "announceClockPosition", defaults.announceClockPosition);
    prefs.announceStages = readBool(json, "announceStages", defaults.announceStages);
    prefs.volume = readReal(json, "volume", defaults.volume);
    prefs.rate = readReal(json, "rate", defaults.rate);
    // A missing or null voice is no error: the default voice stays and nothing is logged.
    if (const auto it = json.find("voicePreferences"); it != json.end() && !it->is_null()) {
        try {
            requireObject(*it, QStringLiteral("voicePreferences"));
            // The assignment happens only once parsing has succeeded, so after an exception the
            // voice still holds its defaults.
            prefs.voicePreferences = VoicePreferences::fromJson(*it);
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("Error parsing voice preferences, using defaults: ")
                + QString::fromUtf8(error.what()));
        }
    }
    return prefs;
}

QString percentText(double fraction)
{
    const double percent = fraction * 100.0;
    // llround has no defined result for infinity or NaN, so those are printed as they are. Finite
    // values round to the nearest whole number: 0.756 gives "76".
    return std::isfinite(percent) ? QString::number(std::llround(percent)) : QString::number(percent);
}

QString accentLabel(const QString& accent)
{
    if (accent == QLatin1String("indian")) {
        return QStringLiteral("Indian");
    }
    if (accent == QLatin1String("us")) {
        return QStringLiteral("US");
    }
    if (accent == QLatin1String("uk")) {
        return QStringLiteral("UK");
    }
    // An unknown accent is shown as stored, so the label still says which one is set.
    return accent;
}

} // namespace

// The key names must stay the same as those in readAnnouncementPreferences; a renamed key would be
// read back as missing and take its default.
Json TrainingAppAnnouncementPreferences::toJson() const
{
    Json json = Json::object();
    json["isEnabled"] = isEnabled;
    json["announceScores"] = announceScores;
    json["announceClockPosition"] = announceClockPosition;
    json["announceStages"] = announceStages;
    json["volume"] = volume;
    json["rate"] = rate;
    json["voicePreferences"] = voicePreferences.toJson();
    return json;
}

TrainingAppAnnouncementPreferences TrainingAppAnnouncementPreferences::fromJson(const Json& json)
{
    try {
        return readAnnouncementPreferences(json);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Error parsing TrainingAppAnnouncementPreferences: ")
            + QString::fromUtf8(error.what()));
    }
    // Reached only after a failure; the partly filled record is gone, so the caller gets defaults
    // throughout.
    return {};
}

QString TrainingAppAnnouncementPreferences::toText() const
{
    // One arg call with all three texts fills the markers in a single pass. With chained calls, a
    // "%2" inside an unknown accent would be taken for a marker.
    return QStringLiteral("TrainingAppAnnouncementPreferences(%1, Vol: %2%, Speed: %3%)")
        .arg(announcementSummaryLabel(*this), percentText(volume), percentText(rate));
}

size_t qHash(const TrainingAppAnnouncementPreferences& prefs, size_t seed) noexcept
{
    // Equal records need equal hashes, so a field may be mixed in here only if equality compares
    // it too.
    return qHashMulti(seed, prefs.isEnabled, prefs.announceScores, prefs.announceClockPosition,
        prefs.announceStages, prefs.volume, prefs.rate, prefs.voicePreferences);
}

// The clock position has no part in the label: a record that announces nothing else reads
// "Silent".
QString announcementSummaryLabel(const TrainingAppAnnouncementPreferences& prefs)
{
    if (!prefs.isEnabled) {
        return QStringLiteral("Disabled");
    }
    QStringList parts;
    if (prefs.announceScores) {
        parts.append(QStringLiteral("Scores"));
    }
    if (prefs.announceStages) {
        parts.append(QStringLiteral("Stages"));
    }
    // Both flags give "Scores + Stages"; with an Indian male voice the full label is "Scores +
    // Stages (Indian Male)".
    const QString spoken = parts.isEmpty() ? QStringLiteral("Silent") : parts.join(QStringLiteral(" + "));
    // Anything other than exactly "male" is labelled "Female", including "Male".
    const QString gender = prefs.voicePreferences.gender == QLatin1String("male") ? QStringLiteral("Male")
                                                                                  : QStringLiteral("Female");
    return spoken + QStringLiteral(" (") + accentLabel(prefs.voicePreferences.accent) + QLatin1Char(' ')
        + gender + QLatin1Char(')');
}

} // namespace tarvex::shell
