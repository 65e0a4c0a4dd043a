#pragma once

#include <QString>

namespace tarvex
{

// A temporary folder named after the process that made it: "<prefix>-<pid>-XXXXXX" in `base`
// (the temporary path when empty), removed with its contents when the object goes. Before making
// its own it removes the folders of the same prefix whose process has ended: a run that aborted
// (a failed assertion, a fuzzer's crash or time-out) never reached its own removal.
class ProcessTempFolder
{
public:
    explicit ProcessTempFolder(const QString& prefix, const QString& base = {});
    ~ProcessTempFolder();
    ProcessTempFolder(const ProcessTempFolder&) = delete;
    ProcessTempFolder& operator=(const ProcessTempFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& relative) const;
    // Removes the folder now (the destructor then has nothing to do); for a process that leaves by exit().
    void remove();

    // The folders of `prefix` in `base` whose process is gone, removed; how many went.
    static int removeOrphans(const QString& prefix, const QString& base = {});

private:
    QString m_path;
};

} // namespace tarvex
