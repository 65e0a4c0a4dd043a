#pragma once

#include <QString>

namespace tarvex::biometrics
{

// A found or remembered band; two are the same band when their ids are equal.
struct VelorinDevice {
    QString id;
    QString name;
    // dBm, from the first scan result that reported the band.
    int rssi = 0;

    QString toString() const
    {
        return QStringLiteral("VelorinDevice(") + name + QStringLiteral(", rssi: ") + QString::number(rssi)
            + QLatin1Char(')');
    }
    bool operator==(const VelorinDevice& other) const { return id == other.id; }
};

} // namespace tarvex::biometrics
