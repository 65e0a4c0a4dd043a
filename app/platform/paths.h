#pragma once

#include <QString>
#include <optional>

namespace tarvex
{

// Where the application keeps its files. Everything is read from the
// environment on each call, so a test that moves HOME sees the change at once.
class Paths
{
public:
    // Private data of the application; callers that write create it first.
    static QString applicationSupport();
    // Creates applicationSupport() with its parents; empty when that fails.
    static QString ensureApplicationSupport();

    // The user's documents folder.
    static QString documents();
    // The application's folder inside the documents folder (the log files).
    static QString applicationDocuments();

    static QString downloads();
    static QString cache();
    // A folder of this process under the system's temporary folder that only this user may enter;
    // the same folder for the whole run, removed when the process ends.
    static QString temporary();

    // The folder under which removable drives appear.
    static QString removableVolumes();

    // HOME, else USERPROFILE, else empty.
    static QString home();
    // The real home folder even inside a sandbox container; none without HOME and USERPROFILE.
    static std::optional<QString> realHomeDirectory();
};

} // namespace tarvex
