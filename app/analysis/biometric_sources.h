#pragma once

#include "analysis/biometric_data_reader.h"
#include "analysis/biometric_focus_source.h"

#include <QString>

#include <memory>

namespace tarvex::analysis
{

// Makes a new focus source and reader for one player on every load. Registered in the service locator
// by the headband once it keeps recordings; without it every load gets the sources that find nothing.
class BiometricSources
{
public:
    struct Pair {
        std::shared_ptr<BiometricFocusSource> focus;
        std::shared_ptr<BiometricDataReader> reader;
    };

    virtual ~BiometricSources() = default;
    virtual Pair forPlayer(const QString& playerId);

    // The given sources' pair, else the one that finds nothing.
    static Pair forPlayerOf(const std::shared_ptr<BiometricSources>& sources, const QString& playerId);
};

} // namespace tarvex::analysis
