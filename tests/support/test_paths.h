#pragma once

#include <QString>

namespace tarvex::test
{

// The test's own data folder (its tests/data), handed over by ctest's
// environment so that no absolute path is compiled into a test.
QString testDataPath(const QString& name = {});

// A file of the source tree, e.g. sourcePath("assets/fonts").
QString sourcePath(const QString& relative);

} // namespace tarvex::test
