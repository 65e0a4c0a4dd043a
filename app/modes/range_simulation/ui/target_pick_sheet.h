#pragma once

#include "target/discovered_device.h"

#include <QWidget>

namespace tarvex::simulation
{

// The targets a real lane of a range final can take; one another real lane holds cannot be picked.
// Closes with the picked target's position in the list.
class TargetPickSheet : public QWidget
{
    Q_OBJECT

public:
    TargetPickSheet(const QList<target::DiscoveredDevice>& targets, const QStringList& takenAddresses,
        QWidget* parent = nullptr);
};

} // namespace tarvex::simulation
