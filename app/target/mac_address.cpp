/*
 * Reads a JSON value as text, strips the separators, checks for twelve hex digits and writes them
 * back as upper-case pairs joined by colons.
 */
#include "target/mac_address.h"

#include "platform/debug_log.h"
#include "target/reply_text.h"

namespace tarvex::target
{

std::optional<QString> normalizeMac(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    // Upper case first, so the digit check below needs to accept A to F only.
    const QString text = replyValueText(value).toUpper().trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(':') || c == QLatin1Char('-') || c == QLatin1Char('.') || c.isSpace()) {
            continue;
        }
        compact.append(c);
    }
    // Counted after the separators are gone, so their places do not matter: "aa-bb-cc-dd-ee-ff"
    // and "aabb.ccdd.eeff" both leave twelve characters.
    if (compact.size() != 12) {
        debugLog("DeviceInfo", QStringLiteral("Invalid MAC length: ") + text);
        return std::nullopt;
    }
    for (const QChar c : compact) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex) {
            debugLog("DeviceInfo", QStringLiteral("Invalid MAC characters: ") + text);
            return std::nullopt;
        }
    }
    QStringList pairs;
    for (int i = 0; i < 12; i += 2) {
        pairs.append(compact.mid(i, 2));
    }
    return pairs.join(QLatin1Char(':'));
}

} // namespace tarvex::target
