#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{

class SystemActions;

// "Export complete": the saved file's name, its folder (selectable) and "Open Folder", which reveals
// the file through the actions (none: the desktop's own), and "OK". Completes when the dialog closes;
// never fails.
QCoro::Task<> showExportCompleteDialog(
    QWidget* context, QString path, QString fileName, std::shared_ptr<SystemActions> actions = nullptr);
// The folder part of a saved path: everything before its last "/", the whole path without one after
// its first character.
QString exportFolderOf(const QString& path);

} // namespace tarvex::shell
