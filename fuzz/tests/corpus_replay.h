#pragma once

#include <QString>

namespace tarvex::fuzz::test
{

// One row per file of fuzz/corpus/<target> (the row named by the file).
void addCorpusRows(const QString& target);
// Runs the target's entry over the row's file; fails the test on a broken
// promise or any exception that escapes the entry.
void replayCorpusRow(const QString& target);

} // namespace tarvex::fuzz::test
