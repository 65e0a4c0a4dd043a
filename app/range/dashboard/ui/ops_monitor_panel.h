#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tarvex::range
{

class OpsLog;

// The operations monitor side panel: counters, alerts, health, recurring
// issues and the newest events of the operations log, rebuilt whenever the
// log changes; "Export CSV" writes the whole log to the documents folder.
class OpsMonitorPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 360;
    using Notice = std::function<void(const QString& text, const QColor& colour, int durationMs)>;

    OpsMonitorPanel(OpsLog& log, std::function<void()> onClose, Notice notice, QWidget* parent = nullptr);

    void rebuild();
    // The path written, or none (the notice says why).
    std::optional<QString> exportCsv();

private:
    QPointer<OpsLog> m_log;
    std::function<void()> m_onClose;
    Notice m_notice;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

// The app bar's operations button: a heart-monitor icon with a red badge of the
// critical count, or an amber dot while recent alerts remain. Pressing it
// acknowledges the critical events, then runs the action.
class OpsButton : public QToolButton
{
    Q_OBJECT

public:
    OpsButton(OpsLog& log, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString badgeText() const;
    bool badgeShown() const;
    bool badgeCritical() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<OpsLog> m_log;
    std::function<void()> m_onPressed;
    bool m_shown = false;
    bool m_critical = false;
    QString m_text;
};

} // namespace tarvex::range
