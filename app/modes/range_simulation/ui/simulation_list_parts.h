#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvex::simulation
{

// The scrolled column a saved-runs screen fills, under its title bar; its layout.
QVBoxLayout* addSimulationListBody(QWidget* page, QBoxLayout* outer, int spacing);
// Empties the column, rows laid out in nested layouts included.
void clearSimulationListBody(QVBoxLayout* body);
// A centred line of the column (progress, empty or failure text) under its object name.
QLabel* addSimulationListNote(QVBoxLayout* body, QWidget* parent, const QString& name, const QString& text,
    const QString& colour);
// A card of a saved-runs list: a flat button holding its own row of labels.
QPushButton* simulationListCard(QWidget* parent, const QString& name, int minimumHeight, const QString& style);

// A two-button question ("Cancel" and the confirming label), its parts named from prefix:
// "<prefix>Dialog", "<prefix>Text", "<prefix>Cancel", "<prefix>Confirm". True only for the confirmation.
QCoro::Task<bool> confirmSimulationStep(QWidget* context, QString prefix, QString title, QString text, QString confirm);

// Runs a screen's load and hands the result, or the failure's text, to the screen while it still
// exists.
template <typename Screen, typename Result, typename Shown, typename Failed>
QCoro::Task<> loadIntoSimulationScreen(QPointer<Screen> screen, QCoro::Task<Result> load, Shown shown, Failed failed)
{
    std::optional<Result> result;
    QString error;
    try {
        result = co_await std::move(load);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!screen) {
        co_return;
    }
    if (result) {
        shown(*screen, std::move(*result));
    } else {
        failed(*screen, error);
    }
}

} // namespace tarvex::simulation
