/*
 * Builds, prints and compares the context a user acts in; the individual flag alone decides
 * whether the text mentions a club.
 */
#include "accounts/clubs/acting_context.h"

namespace tarvex::clubs
{

const ActingContext& ActingContext::personal()
{
    // Built on first use and shared from then on, so callers hold a reference to one unchanging
    // personal context.
    static const ActingContext context;
    return context;
}

ActingContext ActingContext::forClub(QString clubId, QString clubName, RoleSet roles)
{
    ActingContext context;
    context.individual = false;
    context.clubId = std::move(clubId);
    context.clubName = std::move(clubName);
    context.roles = std::move(roles);
    return context;
}

QString ActingContext::displayText() const
{
    if (individual) {
        return QStringLiteral("ActingContext.individual");
    }
    // A club context without an id prints nothing in its place before the roles.
    return QStringLiteral("ActingContext.club(") + clubId.value_or(QString {}) + QStringLiteral(", roles: {")
        + rolesText(roles) + QStringLiteral("})");
}

bool ActingContext::operator==(const ActingContext& other) const
{
    return individual == other.individual && clubId == other.clubId && clubName == other.clubName
        && sameRoles(roles, other.roles);
}

} // namespace tarvex::clubs
