/*
 * Turns the ways a target states its firmware version into one comparable value. firmwareVersionOf
 * tries build number, text and product version in turn, moving on when a source is missing or
 * unusable, and the labels come from the same value.
 */
#include "target/firmware_version.h"

#include <QRegularExpression>

namespace tarvex::target
{

namespace
{

// One digit each for minor and patch, the rest for major: 1234 gives 12.3.4.
std::optional<FirmwareVersion> fromProductVersion(std::optional<qint64> productVersion)
{
    if (!productVersion || *productVersion <= 0 || *productVersion == 109) {
        return std::nullopt;
    }
    const qint64 v = *productVersion;
    return FirmwareVersion { static_cast<int>(v / 100), static_cast<int>((v % 100) / 10),
        static_cast<int>(v % 10) };
}

} // namespace

// Two digits each for minor and patch, so 21210 gives 2.12.10.
FirmwareVersion FirmwareVersion::fromBuild(qint64 build)
{
    return { static_cast<int>(build / 10000), static_cast<int>((build % 10000) / 100),
        static_cast<int>(build % 100) };
}

QString FirmwareVersion::label() const
{
    return QStringLiteral("V%1.%2.%3").arg(major).arg(minor).arg(patch);
}

std::optional<FirmwareVersion> parseFirmwareVersion(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("[vV]?(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool okMajor = false;
    bool okMinor = false;
    bool okPatch = false;
    FirmwareVersion version { match.captured(1).toInt(&okMajor), match.captured(2).toInt(&okMinor),
        match.captured(3).toInt(&okPatch) };
    // The pattern accepts digits of any length; a part too large for an int fails here instead of
    // passing as 0.
    if (!okMajor || !okMinor || !okPatch) {
        return std::nullopt;
    }
    return version;
}

std::optional<FirmwareVersion> firmwareVersionOf(std::optional<qint64> productVersion,
    const std::optional<QString>& version, std::optional<qint64> fwBuild)
{
    if (fwBuild && *fwBuild > 0) {
        return FirmwareVersion::fromBuild(*fwBuild);
    }
    if (version) {
        // A text without a version does not end the search; the product version is still tried.
        if (auto parsed = parseFirmwareVersion(*version)) {
            return parsed;
        }
    }
    return fromProductVersion(productVersion);
}

std::optional<QString> productVersionLabel(std::optional<qint64> productVersion)
{
    if (auto version = fromProductVersion(productVersion)) {
        return version->label();
    }
    return std::nullopt;
}

} // namespace tarvex::target
