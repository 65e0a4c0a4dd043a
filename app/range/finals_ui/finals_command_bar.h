#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tarvex::finals
{
class FinalsSessionService;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

struct FinalsBarButton {
    QString label;
    bool shown = true;
    bool enabled = false;
    // What a press sends straight away; the close, transfer and mode buttons act otherwise.
    std::optional<finals::FinalsCommand> command;
    bool operator==(const FinalsBarButton&) const = default;
};

// Every button of the bar for one engine state.
struct FinalsCommandBarView {
    FinalsBarButton primary;
    FinalsBarButton eliminate;
    FinalsBarButton shootOff;
    FinalsBarButton pause;
    FinalsBarButton mode;
    FinalsBarButton close;
    FinalsBarButton transfer;
    FinalsBarButton abort;
    // The close button reads "STOP SERIES" (else "END FINAL").
    bool closesWindow = false;
};

FinalsCommandBarView finalsCommandBarView(const finals::FinalsEngineState& state);
// "Series 1", "Shot 13", "the shoot-off round", ... as the close question names the open window.
QString finalsWindowName(const finals::FinalsEngineState& state);
// Elimination is due and two or more of the finalists still in share the lowest total.
bool finalsBottomTie(const finals::FinalsEngineState& state);

// The console's bottom row: one button per action of the running final, every one a call on the
// session. Refilled from each new state.
class FinalsCommandBar : public QWidget
{
    Q_OBJECT

public:
    FinalsCommandBar(std::shared_ptr<finals::FinalsSessionService> session, std::function<QList<int>()> connectedLanes,
        QWidget* parent = nullptr);

    void setState(const finals::FinalsEngineState& state);
    const FinalsCommandBarView& view() const { return m_view; }

    QCoro::Task<> closePressed();
    QCoro::Task<> abortPressed();
    QCoro::Task<> transferPressed();

private:
    QPushButton* makeButton(const char* name, const QString& colour);
    void fill(QPushButton* button, const FinalsBarButton& view);
    void send(finals::FinalsCommand command);

    std::shared_ptr<finals::FinalsSessionService> m_session;
    std::function<QList<int>()> m_connectedLanes;
    finals::FinalsEngineState m_state;
    FinalsCommandBarView m_view;
    QPushButton* m_primary;
    QPushButton* m_eliminate;
    QPushButton* m_shootOff;
    QPushButton* m_pause;
    QPushButton* m_mode;
    QPushButton* m_close;
    QPushButton* m_transfer;
    QPushButton* m_abort;
};

} // namespace tarvex::range::finals_ui
