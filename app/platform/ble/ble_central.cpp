/*
 * Reads one environment variable on each call and hands back the matching backend behind the
 * abstract central interface.
 */
#include "platform/ble/ble_central.h"

#include "platform/ble/qt_ble_central.h"
#include "platform/ble/simulated_band.h"

#include <QtGlobal>

namespace tarvex::ble
{

std::unique_ptr<BleCentral> makeBleCentral(QObject* parent)
{
    const QString choice = qEnvironmentVariable("TARVEX_HEADBAND");
    const QString simulated = QStringLiteral("simulated");
    if (choice == simulated || choice.startsWith(simulated + QLatin1Char(':'))) {
        SimulatedBandOptions options;
        // "simulated:a.bin" has 15 characters, more than 10, so mid(10) gives "a.bin"; a bare
        // "simulated:" leaves recordingFile empty.
        if (choice.size() > simulated.size() + 1) {
            options.recordingFile = choice.mid(simulated.size() + 1);
        }
        return std::make_unique<SimulatedBandCentral>(options, parent);
    }
    return std::make_unique<QtBleCentral>(parent);
}

} // namespace tarvex::ble

#include "moc_ble_central.cpp"
