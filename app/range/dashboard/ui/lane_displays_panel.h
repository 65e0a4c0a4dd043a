#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range
{

class LaneBiometricsHub;
class LaneDisplayRegistry;
class LaneManager;
class LaneSyncChecker;

struct LaneDisplaysPanelInputs {
    QPointer<LaneDisplayRegistry> registry;
    QPointer<LaneSyncChecker> syncChecker;
    LaneManager* laneManager = nullptr;
    QPointer<LaneBiometricsHub> biometrics;
    // The "Send Test Shot" button; none hides it.
    std::function<void()> onSendTestShot;
    // The close icon (clears the dashboard's flag).
    std::function<void()> onClose;
    // Epoch milliseconds, as the display link stamps its tablets.
    std::function<qint64()> nowMs;
    int longPressMs = 500;
};

// The dashboard's list of lane-display tablets: one row per tablet by lane
// and connection time, with its name, freshness and biometric line; Sync All,
// Send Test Shot, and per row Reassign and Kick; a long press opens the
// tablet's details. It keeps no data: every rebuild reads the registry, and
// builds the rows again only when what they show changed.
class LaneDisplaysPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kNotReadyWidth = 300;

    explicit LaneDisplaysPanel(LaneDisplaysPanelInputs inputs, QWidget* parent = nullptr);

    bool isReady() const { return m_ready; }
    void rebuild();

    QCoro::Task<> kick(QString tabletId);
    QCoro::Task<> reassign(QString tabletId);
    void openDetails(const QString& tabletId);

private:
    QWidget* rowFor(const QString& tabletId);
    // Everything the header and the rows show, a field an entry.
    QStringList shownState() const;

    LaneDisplaysPanelInputs m_inputs;
    bool m_ready = false;
    QLabel* m_header = nullptr;
    QToolButton* m_syncAll = nullptr;
    QToolButton* m_testShot = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    // What the rows were built from; empty before the first build.
    QStringList m_shown;
};

} // namespace tarvex::range
