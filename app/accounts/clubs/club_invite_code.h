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

} // namespace tarvex::clubs
