#pragma once

#include "training/stored_names.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace tarvex::target
{

// Sensor shots go inside the black ring, Doppler shots into the white ring.
enum class CalibrationShotType { sensorOffset, doppler };

// Reading the error of a shot the user has not marked yet.
class CalibrationStateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// One captured calibration shot: where the target reported it (millimetres
// from the face centre, y downward) and, once marked, where the hole really is.
struct CalibrationShot {
    // 1-based position in the shot plan.
    int number = 0;
    QString point;
    QString label;
    CalibrationShotType type = CalibrationShotType::sensorOffset;
    double x = 0.0;
    double y = 0.0;
    std::optional<double> markedX {};
    std::optional<double> markedY {};

    bool isMarked() const { return markedX.has_value() && markedY.has_value(); }
    // What carries the reported position onto the real hole; throws
    // CalibrationStateError while the shot is not marked.
    double errorX() const;
    double errorY() const;
    double errorMm() const;

    bool operator==(const CalibrationShot& other) const = default;
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::CalibrationShotType> {
    static constexpr std::string_view prefix = "CalibrationShotType";
    static constexpr std::array<std::string_view, 2> names { "sensorOffset", "doppler" };
    static constexpr tarvex::target::CalibrationShotType fallback
        = tarvex::target::CalibrationShotType::sensorOffset;
};
