#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

// A step's own error line, chosen where the step knows which of its parts failed.
class StepFailure : public std::runtime_error
{
public:
    StepFailure(QString prefix, const QString& error)
        : std::runtime_error(error.toStdString())
        , prefix(std::move(prefix))
    {
    }
    QString prefix;
};

} // namespace tarvex::storage::upgrade_steps
