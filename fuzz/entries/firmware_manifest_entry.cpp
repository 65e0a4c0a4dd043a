/*
 * Parses the input as a firmware manifest, sends it through its map form and back, then offers the
 * same bytes as the image to verify. Any standard exception from the parser counts as a refusal
 * and ends the run.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "target/firmware/firmware_assets.h"
#include "target/firmware/firmware_verification.h"

#include <QCryptographicHash>

namespace tarvex::fuzz
{

void firmwareManifest(QByteArrayView input)
{
    using namespace target::firmware;
    const QByteArray text = input.toByteArray();
    FirmwareManifest manifest;
    try {
        manifest = parseManifestText(text);
    } catch (const std::exception&) {
        return;
    }
    (void)manifest.sizeLabel();
    (void)manifest.toString();
    const FirmwareManifest again = FirmwareManifest::fromJson(manifest.toJson());
    if (again.version != manifest.version || again.checksum != manifest.checksum || again.size != manifest.size
        || again.compatibleModels != manifest.compatibleModels || again.filename != manifest.filename) {
        throw PropertyViolation(QStringLiteral("a manifest changed through its map form"));
    }
    // The input itself as the image: accepted only when the manifest describes exactly these bytes.
    const FirmwareVerification check = verifyFirmware(manifest, text);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
    // The expected verdict is worked out here independently: equal length and equal MD5 digest,
    // with hex letters in either case. Text seldom holds its own digest, so nearly every input
    // tests the refusal.
    const bool matches = manifest.size == text.size() && digest.compare(manifest.checksum, Qt::CaseInsensitive) == 0;
    // A refusal must also say why; an empty reason is a violation even when the verdict is right.
    if (check.ok != matches || (!check.ok && check.reason.isEmpty())) {
        throw PropertyViolation(QStringLiteral("an image was judged against something other than its manifest"));
    }
}

} // namespace tarvex::fuzz
