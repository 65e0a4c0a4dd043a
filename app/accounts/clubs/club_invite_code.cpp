/*
 * Builds and parses the colon-separated club code, and tidies a bare token typed by hand. parse
 * checks both fields as path segments before it returns them; text joins whatever it holds without
 * that check.
 */
#include "accounts/clubs/club_invite_code.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvex::clubs
{

namespace
{

// A club id or token becomes one segment of a document path: nothing that could name another.
bool isPathSegment(const QString& field)
{
    if (field.isEmpty() || field.size() > 128 || field == QLatin1String(".") || field == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : field) {
        if (c == QLatin1Char('/') || c.isSpace() || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ClubInviteCode> ClubInviteCode::parse(const QString& typed)
{
    const QStringList fields = typed.trimmed().split(QLatin1Char(':'));
    // An id or token with a colon of its own cannot be read back: "txclub:a:b:c" splits into four
    // fields and is refused.
    if (fields.size() != 3 || fields.at(0) != prefix) {
        return std::nullopt;
    }
    if (!isPathSegment(fields.at(1)) || !isPathSegment(fields.at(2))) {
        return std::nullopt;
    }
    return ClubInviteCode { fields.at(1), fields.at(2) };
}

QString typedToken(const QString& typed)
{
    QString token;
    token.reserve(typed.size());
    for (const QChar c : typed) {
        if (!c.isSpace()) {
            token.append(c);
        }
    }
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    // Inner blanks go only if the result is a UUID; "ab cd" is not one and keeps its space.
    return uuid.match(token).hasMatch() ? token.toLower() : typed.trimmed();
}

QString ClubInviteCode::text() const
{
    return prefix + QLatin1Char(':') + clubId + QLatin1Char(':') + token;
}

} // namespace tarvex::clubs
