#pragma once

#include "platform/export_write_error.h"

#include <QByteArray>
#include <QString>

namespace tarvex
{

// What a write does to a file already at its path.
enum class ExistingFile {
    replace, // the old file stays whole until the new one is complete, then gives way to it
    keep,    // the write fails with EEXIST instead
};

// The one way a file the user receives is written (documents, CSV, pictures, films, player
// files): into a temporary file in the destination folder, flushed to the disk, then renamed to
// its name. Until commit() nothing is under the name; a failed or abandoned write leaves no
// temporary file, and an earlier file of that name exactly as it was. Errors throw
// ExportWriteError with the system's reason.
class ExportedFile
{
public:
    explicit ExportedFile(QString path);
    ~ExportedFile();
    ExportedFile(const ExportedFile&) = delete;
    ExportedFile& operator=(const ExportedFile&) = delete;

    const QString& path() const { return m_path; }
    // Appends to the temporary file; may be called many times (a film copied in chunks).
    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Flushes to the disk and gives the file its name. A name taken meanwhile (EEXIST with keep)
    // leaves the finished file waiting for commitAs with another name in the same folder.
    void commit(ExistingFile existing = ExistingFile::replace);
    void commitAs(const QString& path, ExistingFile existing = ExistingFile::replace);
    // Drops the temporary file; the name is left as it was.
    void abandon();

private:
    [[noreturn]] void fail(int error);

    QString m_path;
    QByteArray m_temporary;
    int m_fd = -1;
};

// The whole file in one step.
void writeExportedFile(const QString& path, const QByteArray& bytes, ExistingFile existing = ExistingFile::replace);

// A file made elsewhere, its content copied under the path.
void copyExportedFile(const QString& from, const QString& path, ExistingFile existing = ExistingFile::replace);

} // namespace tarvex
