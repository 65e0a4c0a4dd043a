/*
 * Defines the closed value sets of the club code and ties each value to its stored name in a
 * compile-time table. The macro writes one EnumNames specialisation per enumeration; storedName
 * and enumFromName walk that same table in opposite directions, so what one writes the other can
 * read. Using them with an enumeration that has no specialisation fails to compile.
 */
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace tarvex::clubs
{

// A value added to one of these enumerations needs its own pair in the tables below. Without it
// storedName gives a null text and enumFromName cannot find the value, and neither shows up when
// compiling.
enum class MembershipRole { owner, coach, athlete };
enum class CoachScope { assigned, allClub };
enum class MembershipStatus { active, left };
enum class GranteeType { club, coach };
enum class ShareScope { all, clubSessionsOnly, summaryOnly, paused };
enum class InviteStatus { pending, accepted, revoked, expired };
enum class JoinRequestStatus { pending, approved, declined };
enum class PinVerifyResult { ok, wrong, lockedOut };
enum class ConsentStatus { none, active, revoked };

// Roles in the order they were added; compared by content with sameRoles.
using RoleSet = QList<MembershipRole>;

// The one table of stored names per enumeration, in declared order.
template <typename E> struct EnumNames;

// The pairs contain commas, so they arrive as __VA_ARGS__ and are put back whole between the
// braces, from which std::to_array also takes the length.
#define TARVEX_CLUB_ENUM_NAMES(E, TYPE_NAME, ...)                                                      \
    template <> struct EnumNames<E> {                                                                  \
        static constexpr const char* typeName = TYPE_NAME;                                            \
        static constexpr auto values = std::to_array<std::pair<E, const char*>>({ __VA_ARGS__ });      \
    };

// These texts end up in rows, for instance through ClubInvite::toMap. After renaming one, rows
// that hold the old text no longer match it when read.
TARVEX_CLUB_ENUM_NAMES(MembershipRole, "MembershipRole", { MembershipRole::owner, "owner" },
    { MembershipRole::coach, "coach" }, { MembershipRole::athlete, "athlete" })
TARVEX_CLUB_ENUM_NAMES(CoachScope, "CoachScope", { CoachScope::assigned, "assigned" },
    { CoachScope::allClub, "allClub" })
TARVEX_CLUB_ENUM_NAMES(MembershipStatus, "MembershipStatus", { MembershipStatus::active, "active" },
    { MembershipStatus::left, "left" })
TARVEX_CLUB_ENUM_NAMES(GranteeType, "GranteeType", { GranteeType::club, "club" }, { GranteeType::coach, "coach" })
TARVEX_CLUB_ENUM_NAMES(ShareScope, "ShareScope", { ShareScope::all, "all" },
    { ShareScope::clubSessionsOnly, "clubSessionsOnly" }, { ShareScope::summaryOnly, "summaryOnly" },
    { ShareScope::paused, "paused" })
TARVEX_CLUB_ENUM_NAMES(InviteStatus, "InviteStatus", { InviteStatus::pending, "pending" },
    { InviteStatus::accepted, "accepted" }, { InviteStatus::revoked, "revoked" },
    { InviteStatus::expired, "expired" })
TARVEX_CLUB_ENUM_NAMES(JoinRequestStatus, "JoinRequestStatus", { JoinRequestStatus::pending, "pending" },
    { JoinRequestStatus::approved, "approved" }, { JoinRequestStatus::declined, "declined" })
TARVEX_CLUB_ENUM_NAMES(PinVerifyResult, "PinVerifyResult", { PinVerifyResult::ok, "ok" },
    { PinVerifyResult::wrong, "wrong" }, { PinVerifyResult::lockedOut, "lockedOut" })
TARVEX_CLUB_ENUM_NAMES(ConsentStatus, "ConsentStatus", { ConsentStatus::none, "none" },
    { ConsentStatus::active, "active" }, { ConsentStatus::revoked, "revoked" })

#undef TARVEX_CLUB_ENUM_NAMES

template <typename E> QString storedName(E value)
{
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (v == value) {
            return QString::fromLatin1(name);
        }
    }
    // Reached just for a value without a pair in its table.
    return {};
}

// The value whose stored name is the text exactly; none for any other text.
template <typename E> std::optional<E> enumFromName(const QString& text)
{
    for (const auto& [v, name] : EnumNames<E>::values) {
        // Case counts and nothing is trimmed: "Coach" or " coach" finds no value, which is why
        // rolesFromText trims each piece before asking.
        if (text == QLatin1String(name)) {
            return v;
        }
    }
    return std::nullopt;
}

// The caller cannot tell an unknown name from the fallback's own: ClubInvite::fromMap reads an
// unrecognised status as pending.
template <typename E> E enumFromName(const QString& text, E fallback)
{
    return enumFromName<E>(text).value_or(fallback);
}

// "MembershipRole.coach" and the like.
template <typename E> QString enumDisplayText(E value)
{
    return QString::fromLatin1(EnumNames<E>::typeName) + QLatin1Char('.') + storedName(value);
}

// Stored names joined by "," in set order, no spaces.
QString rolesText(const RoleSet& roles);
// Splits at ",", trims, skips empty pieces and drops names of no role (and repeats).
RoleSet rolesFromText(const QString& text);
// Order does not count: {owner, coach} matches {coach, owner}, which QList's own comparison would
// call different.
bool sameRoles(const RoleSet& a, const RoleSet& b);

} // namespace tarvex::clubs
