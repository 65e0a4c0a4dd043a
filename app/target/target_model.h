#pragma once

#include "training/event_type.h"
#include "training/stored_names.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::target
{

// The hardware models; each scores only the events it was built for.
enum class TargetModel { legacy, model1, model2, model3, score };

// MODEL numbers 1 to 4 name a model; none or any other number is the legacy target.
TargetModel targetModelForNumber(std::optional<qint64> modelNumber);

QString targetModelDisplayName(TargetModel model);
// Opaque RGB, 0xRRGGBB.
quint32 targetModelColor(TargetModel model);

QList<training::EventType> supportedEventsOf(TargetModel model);
bool targetSupportsEvent(TargetModel model, training::EventType event);

bool isPistolEvent(training::EventType event);
// A supported event of the same kind (pistol for pistol, rifle for rifle),
// else the model's first event; none when the model supports none.
std::optional<training::EventType> suggestedEventFor(TargetModel model, training::EventType requested);

// The incompatible-target dialog's own event names; they differ only for the
// three-position rifle ("50m Rifle 3-Position" against "50m Rifle 3P").
QString incompatibleEventLongName(training::EventType event);
QString incompatibleEventShortName(training::EventType event);

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::TargetModel> {
    static constexpr std::string_view prefix { "TargetModel" };
    static constexpr std::array<std::string_view, 5> names { "legacy", "model1", "model2", "model3",
        "score" };
    static constexpr tarvex::target::TargetModel fallback = tarvex::target::TargetModel::legacy;
};
