/*
 * Hands a byte stream to a target connection handler in pieces, with no link open, and checks its
 * state after each read. The first input byte chooses which optional handlers are set; the rest is
 * the stream, cut at each kPieceSeparator. Shots and log lines come back through callbacks, and
 * the shots' coordinates are judged at the end, after the event loop has run.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/target_message_log.h"

#include <QCoreApplication>

#include <cmath>

namespace tarvex::fuzz
{

void targetFraming(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    // Bits 0 to 3 each switch on one handler: 5 sets the relay and 25m handlers and leaves
    // training events and calibration unset.
    const auto options = static_cast<unsigned char>(input.front());
    const QByteArrayView stream = input.sliced(1);

    // The objects the handler reaches by pointer or reference, this one, the flag and the message
    // log, are declared before it and so outlive it.
    target::DeviceDetection detection;
    int shots = 0;
    // Once true it stays true. The callbacks only note a bad shot, so no exception has to travel
    // through the handler's own code.
    bool badShot = false;
    target::ConnectionCallbacks callbacks;
    // Every line ends on the screen's message log, which masks addresses in it.
    target::TargetMessageLog messageLog;
    callbacks.onMessage = [&messageLog](const target::TargetLogLine& line) { messageLog.append(line); };
    callbacks.onShot = [&](const training::Shot& shot, const std::optional<Json>&) {
        ++shots;
        badShot = badShot || !std::isfinite(shot.x) || !std::isfinite(shot.y);
    };
    target::ConnectionServices services;
    services.detection = &detection;
    target::ConnectionHandler handler(callbacks, services);
    int relayed = 0;
    if ((options & 1) != 0) {
        handler.setRelayMessageHandler([&relayed](const Json&) { ++relayed; });
    }
    if ((options & 2) != 0) {
        handler.setTrainingEventHandler([](const Json&) {});
    }
    if ((options & 4) != 0) {
        handler.set25mMessageHandler([](const QString&) {});
    }
    QObject wizard;
    if ((options & 8) != 0) {
        handler.setCalibrationSink(&wizard, [&](const training::Shot& shot) {
            badShot = badShot || !std::isfinite(shot.x) || !std::isfinite(shot.y);
        });
    }

    qsizetype from = 0;
    // Including the end means that an input of the option byte alone still makes one empty read.
    while (from <= stream.size()) {
        qsizetype to = stream.indexOf(kPieceSeparator, from);
        if (to < 0) {
            to = stream.size();
        }
        handler.handleReceivedBytes(stream.sliced(from, to - from).toByteArray());
        // Checked after every piece, since a later read could shrink the buffer again and hide an
        // overrun.
        promise(handler.receiveBuffer().size() <= target::ConnectionHandler::kReceiveBufferLimit,
            "the receive buffer holds more than 8192 characters after a read");
        promise(!handler.isConnected(), "received text opened a link");
        from = to + 1;
    }
    // Deliveries still queued on the event loop must run before the flag is judged.
    QCoreApplication::processEvents();
    promise(!badShot, "a shot with a non-finite coordinate was delivered");
    // The log writes its lines out only when read: every kept line must read.
    promise(messageLog.lines().size() == messageLog.size(), "a message-log line did not read");
}

} // namespace tarvex::fuzz
