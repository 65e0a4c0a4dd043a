#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::finals
{

// A delete refused because the final is locked; the caller shows the text.
class FinalLockedException : public std::runtime_error
{
public:
    explicit FinalLockedException(const QString& finalId);

    const QString& finalId() const { return m_finalId; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_finalId;
};

// A save of a final's finalists refused because the final is no longer in setup: replacing them
// would delete the shots already logged against them.
class FinalNotInSetupException : public std::runtime_error
{
public:
    explicit FinalNotInSetupException(const QString& finalId);

    const QString& finalId() const { return m_finalId; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_finalId;
};

} // namespace tarvex::finals
