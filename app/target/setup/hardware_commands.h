#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::target
{

// The LED value the solo sheet and the range dialog write for a level: 100 goes out as 99.
int ledCommandValue(int level);
// {"LED_BRIGHT": value}.
Json ledBrightnessCommand(int value);
// The DC-motor paper form {"PAPER_TIME": t}.
Json dcMotorPaperCommand(int paperTime);
// The stepper paper form {"PAPER_TIME":0,"STEP_TIME":s,"STEP_COUNT":c}; the zero switches the DC motor off.
Json stepperPaperCommand(int stepTime, int stepCount);
// A command of one key.
Json oneKeyCommand(const char* key, int value);

// The eight one-key zero commands that switch every training aid off, in the order they go out.
QList<Json> allTrainingModesOffCommands();

// The training aid objects, keys in the order the target takes them.
Json followThroughCommand(int seconds);
Json wiredOnlyCommand(bool on);
Json rhythmStartCommand(int alert, int rest, int fire);
Json staminaStartCommand(int hold, int alert, int rest, int fire);
QList<Json> rhythmStopCommands();
QList<Json> staminaStopCommands();

// The message of the first stamina range rule that the values break, none when they pass.
std::optional<QString> validateStaminaRange(int minHold, int maxHold, int step, int fire, int rest);

} // namespace tarvex::target
