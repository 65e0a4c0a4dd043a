#pragma once

#include <QSet>

class QKeyEvent;

namespace tarvex::shell
{

// The keys that count as an action press on the solo shooting screen: Enter
// (main and keypad), Space, Page Up/Down, Arrow Up/Down, Volume Up/Down,
// Media Play/Pause and Select (the keys remote clickers and presenters send).
const QSet<int>& actionKeys();

// True for the first key-down of an action key; key-ups and auto-repeats of a
// held key are not presses.
bool isActionKeyDown(const QKeyEvent& event);

} // namespace tarvex::shell
