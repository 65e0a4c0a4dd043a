#pragma once

#include "range/dashboard/relay_run_texts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QComboBox;

namespace tarvex::range
{

// The officer's answer: every lane's end status, the ones they changed, and the relay's end reason.
struct EndRelayChoice {
    QHash<int, QString> statuses;
    QHash<int, QString> overrides;
    QString reason;
};

// "End Relay": one row per relay lane with its proposed status (a completed lane keeps its mark,
// the others can be changed), the relay's end reason, "Cancel" and "End Relay & Save".
class EndRelayDialog : public QWidget
{
    Q_OBJECT

public:
    EndRelayDialog(QList<EndRelayRow> rows, std::function<void(std::optional<EndRelayChoice>)> answer,
        QWidget* parent = nullptr);

    EndRelayChoice choice() const;
    // The status choice of a lane; none for a completed lane.
    QComboBox* statusChoice(int lane) const { return m_choices.value(lane); }
    QComboBox* reasonChoice() const { return m_reason; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int lane, const QString& value);
    void tint(int lane);

    QList<EndRelayRow> m_rows;
    QHash<int, QString> m_statuses;
    QHash<int, QString> m_overrides;
    QHash<int, QComboBox*> m_choices;
    QHash<int, QWidget*> m_rowWidgets;
    QComboBox* m_reason = nullptr;
};

// Opens the dialog over the window of context; none when cancelled or dismissed.
QCoro::Task<std::optional<EndRelayChoice>> showEndRelayDialog(QWidget* context, QList<EndRelayRow> rows);

} // namespace tarvex::range
