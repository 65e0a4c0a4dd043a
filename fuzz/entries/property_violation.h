#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::fuzz
{

// A promise of the code under test was broken by one input. The fuzz targets
// turn it into a crash; the corpus replay into a failed test.
class PropertyViolation : public std::logic_error
{
public:
    explicit PropertyViolation(const QString& what)
        : std::logic_error(what.toStdString())
    {
    }
};

// Throws PropertyViolation with the text when the condition does not hold.
inline void promise(bool holds, const char* what)
{
    if (!holds) {
        throw PropertyViolation(QString::fromUtf8(what));
    }
}

} // namespace tarvex::fuzz
