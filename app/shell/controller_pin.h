#pragma once

#include <QString>

namespace tarvex::shell
{

// A PIN has at most a million values, so a fast digest of it is undone in seconds by trying them all;
// every PIN is kept as PBKDF2-HMAC-SHA256 of the PIN with its salt text, at a count that makes each
// try cost a noticeable fraction of a second.
inline constexpr char kSlowPinTag[] = "pbkdf2-sha256";
inline constexpr int kPinIterations = 100000;

// "pbkdf2-sha256$<count>$<key hex>" for a salt kept elsewhere (the club admin PIN's columns).
QString slowPinDigest(const QString& saltText, const QString& pin, int iterations = kPinIterations);
bool isSlowPinDigest(const QString& digest);
// Compared without stopping at the first difference; a count out of range never matches.
bool slowPinDigestMatches(const QString& saltText, const QString& pin, const QString& digest);
// Of the current count or more.
bool isCurrentSlowPinDigest(const QString& digest);

// The salted form every PIN is kept in (the controller PIN and the players' PINs):
// "pbkdf2-sha256$<count>$<salt hex>$<key hex>". Values of the older form "<salt hex>$<sha256 hex>"
// (the SHA-256 of the salt's hex text followed by the PIN) still open with their PIN.
bool isSaltedPin(const QString& stored);
// With a fresh salt from the system's random generator, in the slow form.
QString saltPin(const QString& pin);
// Plain digits, the older fast form or a lower count: the next correct entry stores it anew.
bool pinNeedsRehash(const QString& stored);
// After a correct entry of typed: the value to keep (the stored one, or the typed PIN salted anew).
QString pinStorageAfterEntry(const QString& stored, const QString& typed);
// Whether the typed text opens a salted value. Compared without stopping at the first difference.
bool saltedPinMatches(const QString& stored, const QString& typed);
// Exact comparison of two texts that does not stop at the first difference.
bool samePinText(const QString& a, const QString& b);

// The controller PIN is kept only salted (above). Settings rows of an older form may still hold the
// plain digits or the fast digest.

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
