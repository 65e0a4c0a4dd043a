#pragma once

#include <QString>

namespace tarvex::target
{

// The network scan's side of the addresses a link holds: the addresses it has
// seen a target on, and those it must not probe while a link holds them.
class ScanAddressRegistry
{
public:
    virtual ~ScanAddressRegistry() = default;

    virtual void addKnownAddress(const QString& address) = 0;
    virtual void lockAddress(const QString& address) = 0;
    virtual void unlockAddress(const QString& address) = 0;
};

} // namespace tarvex::target
