/*
 * Sorts the speech engine's English voices by accent and gender and picks the one nearest to the
 * user's wish. groupVoices() reads each voice's name and locale, lets accentOfVoice() and
 * genderOfVoice() classify it and files it under a key such as "uk_female". selectVoice() then
 * builds the same kind of key from the wish and works through its fallbacks, so the key spelling
 * must stay the same on both sides. A separate pair of functions decides from the system version
 * whether voices may be selected.
 */
#include "audio/voice_selection.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <array>

namespace tarvex::audio
{

namespace
{

constexpr std::array<const char*, 7> groupKeys { "indian_male", "indian_female", "us_male", "us_female",
    "uk_male", "uk_female", "other" };

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word))) {
            return true;
        }
    }
    return false;
}

// A voice map's entry as text, the way the engine would print it.
QString entryText(const Json& voice, const char* key)
{
    const auto it = voice.find(key);
    if (it == voice.end() || it->is_null()) {
        return {};
    }
    // dump() would put quotes around a string, so strings are read directly; a number such as 7
    // becomes "7".
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    return QString::fromStdString(it->dump());
}

bool groupEmpty(const Json& groups, const std::string& key)
{
    // A key that is absent, holds no list or holds an empty one counts as empty, so after a false
    // answer element 0 can be read.
    const auto it = groups.find(key);
    return it == groups.end() || !it->is_array() || it->empty();
}

Json handedBack(const Json& voice)
{
    // Built afresh, so other entries of the engine's map are left behind; a missing name or locale
    // becomes an empty text.
    Json map = Json::object();
    map["name"] = entryText(voice, "name");
    map["locale"] = entryText(voice, "locale");
    return map;
}

} // namespace

QString voicePreferenceLabel(const shell::VoicePreferences& voice)
{
    QString accent;
    if (voice.accent == QLatin1String("indian")) {
        accent = QStringLiteral("Indian");
    } else if (voice.accent == QLatin1String("us")) {
        accent = QStringLiteral("US");
    } else if (voice.accent == QLatin1String("uk")) {
        accent = QStringLiteral("UK");
    } else {
        accent = voice.accent.toUpper();
    }
    return accent + QLatin1Char(' ')
        + (voice.gender == QLatin1String("male") ? QStringLiteral("Male") : QStringLiteral("Female"));
}

QString accentOfVoice(const QString& locale, const QString& name)
{
    // Brings "en_GB" and "en-GB" to one form, so the rules below need only the hyphen.
    const QString l = locale.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString n = name.toLower();
    // The first matching rule decides, and the Indian rules come before the UK ones: "Ravi" with
    // en-GB is "indian". Names also outrank the final default, so "Daniel" with en-US is "uk".
    if (l.contains(QLatin1String("en-in"))) {
        return QStringLiteral("indian");
    }
    if (l.contains(QLatin1String("india"))
        || containsAny(n, { "indian", "priya", "raveena", "aditi", "arjun", "ravi" })) {
        return QStringLiteral("indian");
    }
    if (containsAny(n, { "lekha", "veena" })) {
        return QStringLiteral("indian");
    }
    if (containsAny(l, { "en-gb", "en-au", "en-nz", "en-ie" })) {
        return QStringLiteral("uk");
    }
    if (l.contains(QLatin1String("britain"))
        || containsAny(n, { "british", "daniel", "serena", "hazel", "moira", "fiona", "kate" })) {
        return QStringLiteral("uk");
    }
    // A locale without a rule of its own, such as en-ZA, ends here too unless the name matched.
    return QStringLiteral("us");
}

QString genderOfVoice(const QString& name)
{
    const QString n = name.toLower();
    // The search is for "female" because that word contains "male", so a test for "male" would
    // match both. A name without any of these parts counts as male.
    if (containsAny(n,
            { "samantha", "karen", "victoria", "serena", "susan", "allison", "ava", "zoe", "hazel", "moira",
                "tessa", "fiona", "kate", "priya", "raveena", "aditi", "lekha", "veena", "zira", "eva",
                "helena", "sabina", "hortense", "elsa", "hedda", "female" })) {
        return QStringLiteral("female");
    }
    return QStringLiteral("male");
}

Json groupVoices(const Json& voices)
{
    Json groups = Json::object();
    // The groups are created first, so readers find empty lists rather than missing keys, even
    // when the input is not a list.
    for (const char* key : groupKeys) {
        groups[key] = Json::array();
    }
    if (!voices.is_array()) {
        return groups;
    }
    for (const Json& voice : voices) {
        if (!voice.is_object()) {
            continue;
        }
        // Lower case serves the sorting only; the voice stored below keeps its own spelling.
        const QString name = entryText(voice, "name").toLower();
        const QString locale = entryText(voice, "locale").toLower();
        if (!locale.startsWith(QLatin1String("en"))) {
            continue;
        }
        // "en_GB" with "Serena" gives "uk_female".
        const std::string key
            = (accentOfVoice(locale, name) + QLatin1Char('_') + genderOfVoice(name)).toStdString();
        if (groups.contains(key)) {
            groups[key].push_back(voice);
        } else {
            groups["other"].push_back(voice);
        }
    }
    return groups;
}

std::optional<Json> selectVoice(
    const Json& groups, const shell::VoicePreferences& wish, const NamedLogger& log)
{
    const QString wanted = wish.accent + QLatin1Char('_') + wish.gender;
    log.info(QStringLiteral("Looking for voice: ") + wanted);
    // at() needs the key and a first element to exist, so groupEmpty() is asked before each use.
    const auto first = [&groups](const std::string& key) { return groups.at(key).at(0); };

    if (!groupEmpty(groups, wanted.toStdString())) {
        const Json voice = first(wanted.toStdString());
        log.info(QStringLiteral("Found exact match: ") + entryText(voice, "name"));
        return handedBack(voice);
    }
    // The accent is held on to before the gender: a wish for uk_female tries uk_male next.
    const QString sameAccent = wish.accent
        + (wish.gender == QLatin1String("male") ? QStringLiteral("_female") : QStringLiteral("_male"));
    if (!groupEmpty(groups, sameAccent.toStdString())) {
        const Json voice = first(sameAccent.toStdString());
        log.info(QStringLiteral("Found same accent fallback: ") + entryText(voice, "name"));
        return handedBack(voice);
    }
    if (!groupEmpty(groups, "indian_male")) {
        const Json voice = first("indian_male");
        log.info(QStringLiteral("Using Indian male fallback: ") + entryText(voice, "name"));
        return handedBack(voice);
    }
    if (groups.is_object()) {
        // Takes the first filled list in the object's own iteration order, whatever its accent or
        // gender.
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            if (it->is_array() && !it->empty()) {
                const Json voice = it->at(0);
                log.warning(QStringLiteral("Using ultimate fallback: ") + entryText(voice, "name"));
                return handedBack(voice);
            }
        }
    }
    log.severe(QStringLiteral("No voices available!"));
    return std::nullopt;
}

bool supportsVoiceSelection()
{
    if (QSysInfo::productType() != QLatin1String("macos")) {
        return true;
    }
    return supportsVoiceSelectionFor(QSysInfo::productVersion());
}

bool supportsVoiceSelectionFor(const QString& macOsVersion)
{
    // "12.6" gives 12 and fails, "14.2.1" gives 14 and passes, while "13" has no full stop and
    // passes through the branch below.
    static const QRegularExpression majorPattern(QStringLiteral("(\\d+)\\."));
    const QRegularExpressionMatch match = majorPattern.match(macOsVersion);
    if (!match.hasMatch()) {
        return true;
    }
    bool ok = false;
    const int major = match.captured(1).toInt(&ok);
    // A number too large for int counts as 0 and therefore fails.
    return (ok ? major : 0) >= 13;
}

} // namespace tarvex::audio
