/*
 * Defines the vocabulary of a final and the text form of each value. A macro at the end ties an
 * enumeration to its list of names, a fallback value and a title. The templates in the middle read
 * those tables through the training helpers, turning values into stored text, stored text back
 * into values, and values into titled text for display. An enumeration therefore needs its macro
 * line before these templates are used with it.
 */
#pragma once

#include "audio/finals_voice_backend.h"
#include "training/stored_names.h"

#include <QString>

#include <array>
#include <string_view>

namespace tarvex::finals
{

enum class FinalsStatus { setup, running, paused, complete, aborted };
enum class FinalsMode { roAssist, fullAuto };
enum class AnnouncementStyle { ttsVoice, tonesText, both };
enum class QualSource { issfElectronic, nrPaper };
enum class LiveStatus { active, eliminated };
// Renaming or moving a stage also means changing its name list in the macro line below, since the
// strings are written out separately.
enum class FinalsStage {
    setup,
    presentation,
    series1,
    series2,
    singles,
    shootOff,
    medalMatch,
    complete,
    aborted
};
// The engine dispatches on this declared order.
enum class FinalsCommand {
    start,
    beginShooting,
    nextStage,
    eliminate,
    startShootOff,
    resolveShootOff,
    pause,
    resume,
    stop,
    abort,
    timeExpired,
};
// The announcer's tones, one enumeration with the voice backend that plays them.
using audio::FinalsTone;

// Declared without a body, so enumText fails to compile for an enumeration that has no
// specialisation.
template <typename E> struct FinalsEnumTitle;

namespace detail
{
template <typename... Names> constexpr auto nameTable(Names... names)
{
    // The array length comes from the number of names passed, so adding a name needs no separate
    // count.
    return std::array<std::string_view, sizeof...(Names)> { std::string_view(names)... };
}
} // namespace detail

// Stored bare ("series1"), also inside the engine state text.
template <typename E> QString storedName(E value)
{
    return training::valueName(value);
}

// Unknown or missing names read as the enumeration's default.
template <typename E> E fromStored(QStringView text)
{
    return training::fromStoredName<E>(text);
}

// "FinalsStage.series1".
template <typename E> QString enumText(E value)
{
    return QString::fromLatin1(FinalsEnumTitle<E>::name) + QLatin1Char('.') + training::valueName(value);
}

} // namespace tarvex::finals

// Expands to specialisations of templates from two namespaces, so it has to be used at global
// scope, outside both. The names go in the order the enumerators are declared. Fallback is a bare
// enumerator, and it need not be the first one: AnnouncementStyle falls back to both, its last.
#define TARVEX_FINALS_ENUM(Type, Fallback, ...)                                                              \
    template <> struct tarvex::training::StoredNames<tarvex::finals::Type> {                                 \
        static constexpr std::string_view prefix {};                                                         \
        static constexpr std::array names = tarvex::finals::detail::nameTable(__VA_ARGS__);                  \
        static constexpr tarvex::finals::Type fallback = tarvex::finals::Type::Fallback;                     \
    };                                                                                                       \
    template <> struct tarvex::finals::FinalsEnumTitle<tarvex::finals::Type> {                               \
        static constexpr const char* name = #Type;                                                           \
    };

TARVEX_FINALS_ENUM(FinalsStatus, setup, "setup", "running", "paused", "complete", "aborted")
TARVEX_FINALS_ENUM(FinalsMode, roAssist, "roAssist", "fullAuto")
TARVEX_FINALS_ENUM(AnnouncementStyle, both, "ttsVoice", "tonesText", "both")
TARVEX_FINALS_ENUM(QualSource, issfElectronic, "issfElectronic", "nrPaper")
TARVEX_FINALS_ENUM(LiveStatus, active, "active", "eliminated")
TARVEX_FINALS_ENUM(FinalsStage, setup, "setup", "presentation", "series1", "series2", "singles", "shootOff",
    "medalMatch", "complete", "aborted")
TARVEX_FINALS_ENUM(FinalsCommand, start, "start", "beginShooting", "nextStage", "eliminate", "startShootOff",
    "resolveShootOff", "pause", "resume", "stop", "abort", "timeExpired")

template <> struct tarvex::finals::FinalsEnumTitle<tarvex::audio::FinalsTone> {
    // The tones get only a title here; this header sets neither stored names nor a fallback for
    // them.
    static constexpr const char* name = "FinalsTone";
};

#undef TARVEX_FINALS_ENUM

#include <QMetaType>

// The Qt macro specialises a global template, so these lines stay outside the namespace with fully
// qualified names. They let the values travel in a QVariant.
Q_DECLARE_METATYPE(tarvex::finals::FinalsStatus)
Q_DECLARE_METATYPE(tarvex::finals::FinalsMode)
Q_DECLARE_METATYPE(tarvex::finals::AnnouncementStyle)
Q_DECLARE_METATYPE(tarvex::finals::QualSource)
Q_DECLARE_METATYPE(tarvex::finals::LiveStatus)
Q_DECLARE_METATYPE(tarvex::finals::FinalsStage)
Q_DECLARE_METATYPE(tarvex::finals::FinalsCommand)
