#pragma once

#include "platform/json.h"
#include "shell/app_mode.h"
#include "shell/range_type.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tarvex::shell
{

// The machine-wide settings, row 1 of app_settings. The member defaults are
// the default record: what a start without a saved row sees.
struct AppSettings {
    static constexpr int kMaxChampionHoldSeconds = 15;

    int id = 1;
    AppMode appMode = AppMode::controller;
    RangeType rangeType = RangeType::range10m;
    int displayLaneNumber = 1;
    int connectionTimeout = 10;
    bool autoReconnect = true;
    bool autoSaveSessions = true;
    // Salted (see controller_pin.h), or plain digits in rows of an older form.
    std::optional<QString> controllerPin;
    std::optional<QString> controllerName;
    QString entryChoice = QStringLiteral("unset");
    bool practiceFirebaseEnabled = true;
    std::optional<QString> practiceFirebaseUrl;
    std::optional<QString> practiceDefaultLivePin;
    bool zeroReviewEnabled = true;
    bool finalsLdStandingsEnabled = true;
    int finalsChampionHoldSeconds = 6;
    bool finalsConfirmGateEnabled = true;
    // None while no row is saved: the start is a first launch.
    std::optional<QDateTime> lastUpdated;

    // The row, in the column order of the save, stamped with the current time.
    Json toMap() const;
    // The row's record; a value of the wrong type or an unreadable time gives
    // none and the reason in error.
    static std::optional<AppSettings> parseMap(const Json& row, QString* error = nullptr);
    // As parseMap, but an unreadable row gives the default record (logged).
    static AppSettings fromMap(const Json& row);

    // "AppSettings(mode: display, range: 25m, displayLane: 1)"
    QString toString() const;

    bool operator==(const AppSettings&) const = default;
};

} // namespace tarvex::shell
