#pragma once

#include <QString>

namespace tarvex::shell
{

// The controller PIN is kept only salted: "<salt hex>$<sha256 hex>", where the
// digest is taken over the salt's hex text followed by the digits. Settings
// rows of an older form may still hold the plain digits.

// 4 to 6 decimal digits.
bool isValidControllerPin(const QString& digits);
// A stored value that is the digits themselves (older rows).
bool isPlainControllerPin(const QString& stored);
bool isSaltedControllerPin(const QString& stored);

// The salted form of new digits, with a fresh random salt.
QString saltControllerPin(const QString& digits);
// The value to store: plain digits are salted, anything else is kept as it is.
QString controllerPinStorageForm(const QString& stored);
// Whether typed digits open the stored value (salted or plain).
bool controllerPinMatches(const QString& stored, const QString& typed);

} // namespace tarvex::shell
