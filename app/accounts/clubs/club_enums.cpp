/*
 * Writes a role set as one comma-joined text and reads it back, using the stored names of the
 * enumeration table.
 */
#include "accounts/clubs/club_enums.h"

#include <QStringList>

namespace tarvex::clubs
{

QString rolesText(const RoleSet& roles)
{
    QStringList names;
    for (MembershipRole role : roles) {
        names << storedName(role);
    }
    return names.join(QLatin1Char(','));
}

RoleSet rolesFromText(const QString& text)
{
    RoleSet roles;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const std::optional<MembershipRole> role = enumFromName<MembershipRole>(piece.trimmed());
        // With "coach,boss,coach" the unknown name and the repeat both fall away, leaving coach
        // alone.
        if (role && !roles.contains(*role)) {
            roles << *role;
        }
    }
    return roles;
}

bool sameRoles(const RoleSet& a, const RoleSet& b)
{
    // Equal sizes plus one-way containment prove equality as long as neither list repeats a role.
    if (a.size() != b.size()) {
        return false;
    }
    for (MembershipRole role : a) {
        if (!b.contains(role)) {
            return false;
        }
    }
    return true;
}

} // namespace tarvex::clubs
