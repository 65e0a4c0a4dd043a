#pragma once

#include "competition/competition_records.h"
#include "competition/finals/finals_records.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tarvex::range::finals_ui
{

// "10m Air Pistol", ... for an event type; a weapon that names none reads as air pistol.
QString eventLabel(training::EventType event);
training::EventType finalsEventOf(const QString& weapon);
// The title of a final's connection and live control screens: "10m Air Pistol Final".
QString finalTitle(const QString& weapon);

// The steps of a final that the finals list hands on. The application owns one, fills it through
// the registrations and hands it to the finals list with its services. Each opens its screen over
// context and answers once the screen is closed; an empty slot (or no register) opens the shell's
// "… is not available yet." page.
struct FinalsScreens {
    // The confirmed final, or none when the officer left.
    std::function<QCoro::Task<std::optional<finals::Final>>(QWidget* context, competition::Competition competition,
        training::EventType event, std::optional<finals::Final> existing)>
        setup;
    // True when the officer started with the targets as they are.
    std::function<QCoro::Task<bool>(QWidget* context, QList<int> lanes, QString title)> connect;
    // The live control of the session's current final.
    std::function<QCoro::Task<>(QWidget* context, QString title)> liveControl;
    // The two finals PDFs; until the reports register them, a "not available yet" message.
    std::function<void(QWidget* context, const finals::Final& final)> resultPdf;
    std::function<void(QWidget* context, const finals::Final& final)> detailedReport;
};

QCoro::Task<std::optional<finals::Final>> openFinalsSetup(const FinalsScreens* screens, QWidget* context,
    competition::Competition competition, training::EventType event, std::optional<finals::Final> existing);
QCoro::Task<bool> openFinalsConnect(const FinalsScreens* screens, QWidget* context, QList<int> lanes, QString title);
QCoro::Task<> openFinalsLiveControl(const FinalsScreens* screens, QWidget* context, QString title);

} // namespace tarvex::range::finals_ui
