#pragma once

#include <QString>

#include <optional>

namespace tarvex::clubs
{

// The coach's code for joining a club from another device: "txclub:" club id ":" token.
struct ClubInviteCode {
    QString clubId;
    QString token;

    static inline const QString prefix = QStringLiteral("txclub");

    // Trimmed text of exactly three ":"-separated fields whose first is "txclub" (case included);
    // none for anything else. Empty club ids or tokens are refused too: no document path can
    // be built from them.
    static std::optional<ClubInviteCode> parse(const QString& typed);
    QString text() const;
};

// An invite or claim token as a person typed it from the screen: the blanks and line breaks of a
// code read off over several lines go, and a token in the form of a UUID (which names the same
// token in either case) is taken in lower case, the form every token is made in. Anything else
// stays as typed, trimmed.
QString typedToken(const QString& typed);

} // namespace tarvex::clubs
