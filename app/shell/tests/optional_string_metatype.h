#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Declared once for the folder: two tests that each declared it clash when they share a unity batch.
Q_DECLARE_METATYPE(std::optional<QString>)
