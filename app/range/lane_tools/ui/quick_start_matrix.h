#pragma once

#include "players/player.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/quick_start_matrix_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// Below this shortest window side the matrix does not fit.
constexpr int kQuickStartMatrixMinSide = 600;

struct QuickStartMatrixServices {
    std::shared_ptr<PracticeTemplateService> templates;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<PracticeGroupService> groups;
};

// The Quick Start matrix: a row per lane with its own shooter, event and session type, filled by
// hand, from a squad or from a template, and started together. On a window whose shortest side is
// below 600 pixels it shows "Use a bigger screen" instead.
class QuickStartMatrix : public QWidget
{
    Q_OBJECT

public:
    QuickStartMatrix(shell::RangeType range, const QList<LaneState>& lanes, QuickStartMatrixServices services,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);
    ~QuickStartMatrix() override;

    static shell::ModalOverlay* open(QWidget* context, shell::RangeType range, const QList<LaneState>& lanes,
        QuickStartMatrixServices services);
    // The ready rows, none when cancelled.
    static QCoro::Task<std::optional<MatrixStarts>> ask(
        QWidget* context, shell::RangeType range, QList<LaneState> lanes, QuickStartMatrixServices services);

    const QuickStartMatrixModel& model() const { return m_model; }
    bool isLoading() const { return m_loading; }
    bool showsBiggerScreen() const;
    const QList<players::Player>& players() const { return m_players; }
    const QList<PracticeTemplate>& templates() const { return m_templates; }
    const QList<Squad>& squads() const { return m_squads; }

    void choosePlayer(int lane, std::optional<players::Player> player);
    void chooseEvent(int lane, std::optional<training::EventType> event);
    void chooseSessionType(int lane, SessionType type);
    void clearRow(int lane);
    QCoro::Task<void> loadSquad(Squad squad);
    QCoro::Task<void> loadTemplate(PracticeTemplate saved);
    QCoro::Task<void> saveAsTemplate();
    void startAllFilled();
    void cancel();

Q_SIGNALS:
    void loaded();
    void templatesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> loadLists();
    void buildRows();
    void refresh();
    void rebuildMenus();
    void applySize();

    QuickStartMatrixModel m_model;
    QuickStartMatrixServices m_services;
    QPointer<shell::ModalOverlay> m_overlay;
    QPointer<QWidget> m_window;
    bool m_loading = true;
    QList<players::Player> m_players;
    QList<PracticeTemplate> m_templates;
    QList<Squad> m_squads;
    QStackedWidget* m_pages;
    QWidget* m_matrixPage;
    QLabel* m_title;
    QToolButton* m_loadSquad;
    QToolButton* m_loadTemplate;
    QPushButton* m_saveTemplate;
    QStackedWidget* m_body;
    QWidget* m_rows;
    QVBoxLayout* m_rowColumn;
    QLabel* m_duplicatesSign;
    QLabel* m_duplicates;
    QPushButton* m_start;
    QHash<int, QComboBox*> m_playerCells;
    QHash<int, QComboBox*> m_eventCells;
    QHash<int, QComboBox*> m_typeCells;
};

} // namespace tarvex::range
