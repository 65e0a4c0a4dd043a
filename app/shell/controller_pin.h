#pragma once

#include <QString>

namespace tarvex::shell
{

// The salted form every PIN is kept in (the controller PIN and the players' PINs):
// "<salt hex>$<sha256 hex>", the digest taken over the salt's hex text followed by the PIN.
bool isSaltedPin(const QString& stored);
// With a fresh salt from the system's random generator.
QString saltPin(const QString& pin);
// Whether the typed text opens a salted value. Compared without stopping at the first difference.
bool saltedPinMatches(const QString& stored, const QString& typed);
// Exact comparison of two texts that does not stop at the first difference.
bool samePinText(const QString& a, const QString& b);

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
