/*
 * Declares the closed value sets for competitions and ties each enumerator to the text it is
 * stored and shown as. A macro specialises two traits per enumeration: the stored names with their
 * fallback, and the enumeration's own name. enumText reads both traits to build qualified text,
 * while enumFromName goes from a bare name back to a value. An enumeration without these
 * specialisations cannot be used with enumText.
 */
#pragma once

#include "training/stored_names.h"

#include <QString>

namespace tarvex::competition
{

enum class Gender { men, women };
// The order is relied on elsewhere: the category label table in competition_labels.cpp is indexed
// by the numeric value, so a new category needs a row at the same position there as well as a name
// below.
enum class ParticipantCategory {
    open,
    junior,
    youth,
    subYouth,
    masters,
    seniorMasters,
    superMasters,
    para,
    deaf,
    services,
};
enum class RuleSet { issf, nr };
enum class CompetitionStatus { created, registration, active, completed };
enum class CompEventStatus { pending, active, completed };
enum class RelayStatus { pending, active, completed };
enum class AssignmentStatus { assigned, shooting, completed, dns, dnf };
enum class CompetitionLevel { club, district, state, national, international };

// The enumeration's own name, for the text forms ("RuleSet.nr").
template <typename E> struct EnumTitle;

// "RuleSet.nr".
template <typename E> QString enumText(E value)
{
    // EnumTitle has no general definition, so an enumeration that was not registered below fails
    // to compile here.
    return QString::fromLatin1(EnumTitle<E>::name) + QLatin1Char('.') + training::valueName(value);
}

// Stored bare and read by exact name; anything else is the enumeration's fallback.
template <typename E> E enumFromName(QStringView text)
{
    // The caller cannot tell unknown text from a stored fallback: both give, for example,
    // RuleSet::issf.
    return training::fromStoredName<E>(text);
}

} // namespace tarvex::competition

// Must be expanded at global scope, since it specialises templates from two namespaces, and before
// anything instantiates them for that type. Fallback is a bare enumerator name, and #Type supplies
// the title. The array size is deduced from the names, so each one has to be a std::string_view.
#define TARVEX_COMPETITION_ENUM(Type, Fallback, ...)                                                         \
    template <> struct tarvex::training::StoredNames<tarvex::competition::Type> {                            \
        static constexpr std::string_view prefix {};                                                         \
        static constexpr std::array names { __VA_ARGS__ };                                                   \
        static constexpr tarvex::competition::Type fallback = tarvex::competition::Type::Fallback;           \
    };                                                                                                       \
    template <> struct tarvex::competition::EnumTitle<tarvex::competition::Type> {                           \
        static constexpr const char* name = #Type;                                                           \
    };

// Names are listed in the order of the enumerators, so both lists change together.
TARVEX_COMPETITION_ENUM(Gender, men, std::string_view("men"), std::string_view("women"))
TARVEX_COMPETITION_ENUM(ParticipantCategory, open, std::string_view("open"), std::string_view("junior"),
    std::string_view("youth"), std::string_view("subYouth"), std::string_view("masters"),
    std::string_view("seniorMasters"), std::string_view("superMasters"), std::string_view("para"),
    std::string_view("deaf"), std::string_view("services"))
TARVEX_COMPETITION_ENUM(RuleSet, issf, std::string_view("issf"), std::string_view("nr"))
TARVEX_COMPETITION_ENUM(CompetitionStatus, created, std::string_view("created"),
    std::string_view("registration"), std::string_view("active"), std::string_view("completed"))
TARVEX_COMPETITION_ENUM(CompEventStatus, pending, std::string_view("pending"), std::string_view("active"),
    std::string_view("completed"))
TARVEX_COMPETITION_ENUM(RelayStatus, pending, std::string_view("pending"), std::string_view("active"),
    std::string_view("completed"))
TARVEX_COMPETITION_ENUM(AssignmentStatus, assigned, std::string_view("assigned"),
    std::string_view("shooting"), std::string_view("completed"), std::string_view("dns"),
    std::string_view("dnf"))
TARVEX_COMPETITION_ENUM(CompetitionLevel, club, std::string_view("club"), std::string_view("district"),
    std::string_view("state"), std::string_view("national"), std::string_view("international"))

#undef TARVEX_COMPETITION_ENUM
