#pragma once

#include "target/console/shot_simulator.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::target::console
{

// One firing run as the sheet asks for it.
struct SimulatorRun {
    int count = 0;
    std::chrono::milliseconds delay { 1000 };
    double minScore = 0.0;
    double maxScore = 10.9;
    // Target Score: the whole score of each shot in firing order.
    std::optional<QList<double>> planned;
};

// "Virtual Shot Injector": Manual (a shot count and a score range) or Target Score (a total over
// the session's remaining shots from the chosen whole scores), a pace, and "Fire". It keeps
// nothing between openings.
class VirtualShotInjector : public QWidget
{
    Q_OBJECT

public:
    VirtualShotInjector(int shotsRemaining, UniformSource random, QWidget* parent = nullptr);

    int targetShotCount() const { return m_targetShotCount; }
    QString errorText() const;

Q_SIGNALS:
    // The sheet closes before the run starts.
    void fireRequested(const tarvex::target::console::SimulatorRun& run);

private:
    void showMode(bool targetScore);
    void setError(const QString& text);
    void fire();

    UniformSource m_random;
    int m_targetShotCount;
    bool m_targetScoreMode = false;
    QMap<int, bool> m_allowed;
    QWidget* m_manualRow = nullptr;
    QWidget* m_targetRow = nullptr;
    QLineEdit* m_shots = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_target = nullptr;
    QComboBox* m_delay = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace tarvex::target::console
