#pragma once

#include <QObject>
#include <QSignalSpy>
#include <functional>

namespace tarvex::test {

// Runs the event loop until the condition holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the event loop for a fixed time (for "nothing happens" checks).
void spinFor(int ms);

// Runs the event loop until done() holds, for as long as the work shows progress: advanced() says
// whether it moved on since it was last asked (a new progress text, a page turned), and the wait gives
// up only when it has not for stallMs. For work that takes as long as the machine makes it, where a
// deadline on the whole would be a speed assertion. Each round asks done() first, then advanced(), then
// runs the loop for pollMs. True when done() held.
bool waitWhileAdvancing(const std::function<bool()>& done, const std::function<bool()>& advanced, int stallMs,
    int pollMs);

// Delivers the layout passes asked for and every one they ask for in turn, until none is left: a
// nested layout's new size reaches the layout around it only through a request of its own, posted
// while the first is delivered, so a single delivery leaves the outer layouts a pass behind.
void layOutPending();

// Waits until the spy has at least count signals.
bool waitForSignals(QSignalSpy& spy, int count = 1, int timeoutMs = 5000);

}  // namespace tarvex::test
