#pragma once

#include <QByteArray>
#include <QString>

namespace tarvex
{

// The Downloads folder: the platform's (created when missing), else HOME/Downloads or
// USERPROFILE/Downloads when it exists (never created), else the documents folder.
QString downloadsDirectory();

// "<directory>/<name>" when free, else the first free "<base> (n)<extension>" from n = 1; the
// extension starts at the last dot unless that dot is the name's first character. Not reserved.
QString uniqueFilePath(const QString& directory, const QString& fileName);

// Writes the bytes to a new file in the Downloads folder under a free name and answers its path. An
// existing file is never overwritten. Throws std::runtime_error when the file cannot be written.
QString writeBytesToDownloads(const QByteArray& bytes, const QString& fileName);

// Copies the file into the folder under a free name (as uniqueFilePath) and answers the copy's
// path. An existing file is never overwritten. Throws ExportWriteError when it cannot be copied.
QString copyFileToFreeName(const QString& from, const QString& directory, const QString& fileName);

} // namespace tarvex
