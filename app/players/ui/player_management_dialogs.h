#pragma once

#include "players/player.h"

#include <QList>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

// The dialogs the player list draws for its flows. Each opens over the window of context.
namespace tarvex::players
{

using ResultRows = QList<QPair<QString, QString>>;

// "Delete Player" with the message; true only for "Delete". A tap outside is no.
QCoro::Task<bool> showDeletePlayerDialog(QWidget* context, QString message);
// "Export Successful" with the path; true when "Share" closed it.
QCoro::Task<bool> showExportSuccessDialog(QWidget* context, QString path);
// "Import Results", one row per file; not waited for.
shell::ModalOverlay* openImportResultsDialog(QWidget* context, const ResultRows& results);
// A row of the import that failed: "Error…", "…already exists…" or a refused file type.
bool isFailedImportMessage(const QString& message);
// "Export Results", one row per player id; the path whose share button closed it.
QCoro::Task<std::optional<QString>> showExportResultsDialog(
    QWidget* context, ResultRows results, QList<Player> players);
// "Exit Training"; true for "Exit". Not closed by a tap outside.
QCoro::Task<bool> showExitTrainingDialog(QWidget* context);
// The centred progress indicator of the import; not closed by a tap outside.
shell::ModalOverlay* openImportProgress(QWidget* context);

} // namespace tarvex::players
