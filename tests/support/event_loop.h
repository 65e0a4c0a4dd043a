#pragma once

#include <QObject>
#include <QSignalSpy>
#include <functional>

namespace tarvex::test {

// Runs the event loop until the condition holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the event loop for a fixed time (for "nothing happens" checks).
void spinFor(int ms);

// Delivers the layout passes asked for and every one they ask for in turn, until none is left: a
// nested layout's new size reaches the layout around it only through a request of its own, posted
// while the first is delivered, so a single delivery leaves the outer layouts a pass behind.
void layOutPending();

// Waits until the spy has at least count signals.
bool waitForSignals(QSignalSpy& spy, int count = 1, int timeoutMs = 5000);

}  // namespace tarvex::test
