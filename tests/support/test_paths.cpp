/*
 * Resolves names against base folders read from the environment at each call; an unset or empty
 * variable ends the process through qFatal.
 */
#include "tests/support/test_paths.h"

#include <QDir>

namespace tarvex::test
{

namespace
{

QString joined(const char* variable, const QString& relative)
{
    const QString base = qEnvironmentVariable(variable);
    if (base.isEmpty())
        qFatal("%s is not set: run the test through ctest", variable);
    // An empty name gives the base folder itself.
    return relative.isEmpty() ? base : QDir(base).filePath(relative);
}

} // namespace

QString testDataPath(const QString& name)
{
    return joined("TARVEX_TEST_DATA_DIR", name);
}

QString sourcePath(const QString& relative)
{
    return joined("TARVEX_SOURCE_DIR", relative);
}

} // namespace tarvex::test
