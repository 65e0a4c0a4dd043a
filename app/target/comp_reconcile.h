#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{

// What one count check of a target's Black Box found.
struct ReconcileResult {
    bool synced = false;
    // The target's counts; -1 when it did not answer.
    int espMatch = -1;
    int espSight = -1;
    QList<int> missing;
    // Shots the target sent again.
    int sent = 0;
};

struct ReconcileWaits {
    int checkMs = 5000;
    int shotsMs = 15000;
};

// Writes one command to the target and waits for its acknowledgement; none on a failed
// write or a time-out.
using CompSendAndWait
    = std::function<QCoro::Task<std::optional<Json>>(Json command, QString name, int timeoutMs)>;

// COMP_CHECK with the controller's counts and, when the target holds more, COMP_SHOTS from
// the first missing shot. The streamed CS records reach the controller beside this wait.
QCoro::Task<ReconcileResult> reconcileTarget(
    int appMatch, int appSight, CompSendAndWait send, ReconcileWaits waits = {});

// A JSON number (or numeric text) as an integer, cut to the int range; the fallback for anything else.
int compInt(const Json& value, int fallback);

// What a COMP_CHECK answer says against the controller's counts; none or an empty object is no answer.
ReconcileResult readCheckReply(const std::optional<Json>& reply, int appMatch, int appSight);
// The first shot number a COMP_SHOTS asks for, or none when the target holds no more than the controller.
std::optional<int> missingShotsFrom(const ReconcileResult& check, int appMatch, int appSight);

// A Black Box record (the value of "CS") as the range's shot object: x and y (0 when not numbers),
// shot = N, miss 0, and ts = TS when TS is a number.
Json blackBoxShotObject(const Json& record);
bool isBlackBoxSighter(const Json& record);

} // namespace tarvex::target
