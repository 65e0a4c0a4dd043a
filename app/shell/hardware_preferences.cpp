/*
 * Converts a player's target settings between the struct, a JSON object and the text stored in a
 * column. Writing goes from toJson to toColumn; reading goes from fromColumn to fromJson, whose
 * field checks throw, and fromColumn turns a failure into the defaults. A new setting has to be
 * added to toJson, fromJson and qHash alike, or it is lost on saving, on loading or in hashing.
 */
#include "shell/hardware_preferences.h"

#include "platform/debug_log.h"
#include "shell/pref_json_fields.h"

namespace tarvex::shell
{

Json HardwarePreferences::toJson() const
{
    Json json = Json::object();
    json["ledBrightness"] = ledBrightness;
    json["paperTime"] = paperTime;
    json["stepTime"] = stepTime;
    json["stepCount"] = stepCount;
    json["paperEco"] = paperEco;
    json["useBirchPaper"] = useBirchPaper;
    return json;
}

HardwarePreferences HardwarePreferences::fromJson(const Json& json)
{
    using namespace prefjson;
    requireObject(json, QStringLiteral("HardwarePreferences"));
    const HardwarePreferences defaults;
    HardwarePreferences prefs;
    prefs.ledBrightness = readNumberAsInt(json, "ledBrightness", defaults.ledBrightness);
    prefs.paperTime = readNumberAsInt(json, "paperTime", defaults.paperTime);
    prefs.stepTime = readNumberAsInt(json, "stepTime", defaults.stepTime);
    prefs.stepCount = readNumberAsInt(json, "stepCount", defaults.stepCount);
    prefs.paperEco = readNumberAsInt(json, "paperEco", defaults.paperEco);
    prefs.useBirchPaper = readBool(json, "useBirchPaper", defaults.useBirchPaper);
    return prefs;
}

HardwarePreferences HardwarePreferences::fromColumn(const Json& value)
{
    try {
        if (value.is_null() || value.is_discarded()) {
            return {};
        }
        Json object = value;
        if (value.is_string()) {
            try {
                object = Json::parse(value.get<std::string>());
            } catch (const Json::parse_error& error) {
                debugPrint(QStringLiteral("Error parsing HardwarePreferences JSON: ")
                    + QString::fromUtf8(error.what()));
                return {};
            }
        } else if (!value.is_object()) {
            throw PrefFieldError(
                QStringLiteral("unexpected column value of type %1").arg(prefjson::typeName(value)));
        }
        // One bad field discards the whole object, because fromJson throws before it returns: a
        // paperTime of 400 beside a ledBrightness of "high" gives paperTime 250 and ledBrightness
        // 75, not a mix of stored and default values.
        try {
            return fromJson(object);
        } catch (const std::exception& error) {
            debugPrint(
                QStringLiteral("Error parsing HardwarePreferences: ") + QString::fromUtf8(error.what()));
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Error parsing hardware preferences: ") + QString::fromUtf8(error.what()));
    }
    return {};
}

QString HardwarePreferences::toColumn() const
{
    return jsonText(toJson());
}

QString HardwarePreferences::toText() const
{
    // The text leaves out the other mechanism's fields, so a changed paperTime does not show while
    // Birch is selected. The defaults read LED:75%, Paper Birch: step=15 count=1 eco=0.
    if (useBirchPaper) {
        return QStringLiteral("HardwarePreferences(LED:%1%, Paper Birch: step=%2 count=%3 eco=%4)")
            .arg(ledBrightness)
            .arg(stepTime)
            .arg(stepCount)
            .arg(paperEco);
    }
    return QStringLiteral("HardwarePreferences(LED:%1%, Paper Alder: %2ms eco=%3)")
        .arg(ledBrightness)
        .arg(paperTime)
        .arg(paperEco);
}

// Hashes the same six fields that the defaulted operator== compares; hashing something equality
// ignores would let equal values get different hashes and break QHash lookups.
size_t qHash(const HardwarePreferences& prefs, size_t seed) noexcept
{
    return qHashMulti(seed, prefs.ledBrightness, prefs.paperTime, prefs.stepTime, prefs.stepCount,
        prefs.paperEco, prefs.useBirchPaper);
}

} // namespace tarvex::shell
