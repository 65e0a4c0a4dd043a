#pragma once

#include "target/network_mode.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::target
{

class TrainingConnectionHost;

// The training screen's connection operations behind its panels. Each takes
// the host by pointer and ends quietly when the host goes away meanwhile.

// A new mode: the access point's address for direct, the mode stored and
// logged, recovery stopped, the link dropped, then the automatic connection.
QCoro::Task<> setConnectionMode(TrainingConnectionHost* host, NetworkMode mode);
// A typed address and port: stored, logged, and connected to by mode.
QCoro::Task<> updateConnectionSettings(TrainingConnectionHost* host, QString address, int port);
// Points the screen at the target's own access point and toggles the link.
QCoro::Task<> connectDirectAp(TrainingConnectionHost* host);
// Points the screen at a chosen target and toggles the link.
QCoro::Task<> selectTargetEndpoint(TrainingConnectionHost* host, QString address, int port);
// The text goes out as typed; the log shows router passwords masked.
void sendRawTargetCommand(TrainingConnectionHost* host, const QString& text);

} // namespace tarvex::target
