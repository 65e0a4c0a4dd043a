#pragma once

#include "range/scheduling/relay_editor.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "Add Relay" / "Edit Relay <n>": shooters placed on target numbers by hand, saved at once.
class RelayEditorScreen : public CompetitionResultScreen
{
    Q_OBJECT

public:
    RelayEditorScreen(CompetitionUiServices services, competition::Competition competition, competition::RelayGroup group,
        std::optional<competition::Relay> relay, QWidget* parent = nullptr);

    RelayEditor& editor() { return *m_editor; }
    bool isOffline() const { return m_offline; }

    QCoro::Task<> addShooter();
    QCoro::Task<> changeTargetNumber(int index);
    QCoro::Task<> saveRelay();

private:
    void rebuild();
    void showEditorMessage(const QString& text);

    CompetitionUiServices m_services;
    RelayEditor* m_editor;
    bool m_offline = true;
    QStackedWidget* m_body = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_add = nullptr;
    QLabel* m_modeHint = nullptr;
};

// "Lane / target number": the trimmed whole number on Set, nothing otherwise.
QCoro::Task<std::optional<int>> askTargetNumber(QWidget* context, int proposed);

} // namespace tarvex::range::contest
