#pragma once

#include <QString>

namespace tarvex::target
{

// What a router password reads as wherever a command is shown or logged.
inline constexpr const char* kSecretMask = "********";

// The text with the value of every "STA_PWD" and "WIFI_PWD" member replaced
// by the mask, in compact or indented JSON and inside longer log lines. An
// unterminated value is masked to the end of the text.
QString maskSecretValues(const QString& text);

} // namespace tarvex::target
