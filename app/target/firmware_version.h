#pragma once

#include <QString>

#include <compare>
#include <optional>

namespace tarvex::target
{

struct FirmwareVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    // 20501 is 2.5.1.
    static FirmwareVersion fromBuild(qint64 build);
    // "V2.5.1"
    QString label() const;

    bool operator==(const FirmwareVersion&) const = default;
    // Major, then minor, then patch, as numbers.
    auto operator<=>(const FirmwareVersion&) const = default;
    bool isBefore(const FirmwareVersion& other) const { return *this < other; }
};

// The first "1.2.3" (optionally "v1.2.3") in the text.
std::optional<FirmwareVersion> parseFirmwareVersion(const QString& text);

// A build number above 0 wins, then a version in the text, then a product
// version (251 is 2.5.1; 109 is never a version).
std::optional<FirmwareVersion> firmwareVersionOf(std::optional<qint64> productVersion,
    const std::optional<QString>& version, std::optional<qint64> fwBuild);

// The product-version rule alone, as a label.
std::optional<QString> productVersionLabel(std::optional<qint64> productVersion);

} // namespace tarvex::target
