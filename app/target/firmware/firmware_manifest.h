#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::target::firmware
{

// The description of one firmware image the application carries: what it is, how long it is and
// its MD5 digest, and which target models may take it.
struct FirmwareManifest {
    qint64 version = 0;
    QString versionString;
    QString filename;
    qint64 size = 0;
    QString checksum;
    QString releaseNotes;
    QDateTime releaseDate;
    QList<int> compatibleModels;

    // Throws std::invalid_argument (after logging it) on a value of the wrong type; a bad
    // releaseDate only falls back to now.
    static FirmwareManifest fromJson(const Json& object);

    // A placeholder (size 0, no digest, ...) is not valid.
    bool isValid() const;
    // "v2.5.1"
    QString versionLabel() const;
    // "512 B", "1.5 KB", "1.25 MB"
    QString sizeLabel() const;
    QString toString() const;
    Json toJson() const;

    bool operator==(const FirmwareManifest&) const = default;
};

} // namespace tarvex::target::firmware
