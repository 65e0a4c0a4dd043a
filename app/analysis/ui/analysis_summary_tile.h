#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::analysis
{

// One figure of the summary row: its sign painted above (in the accent when given, else grey), the
// value large and bold (in the accent when given), its label below and an optional dimmer second
// line. At least 14 % of the window wide, within 90 to 130.
class AnalysisSummaryTile : public QWidget
{
    Q_OBJECT

public:
    AnalysisSummaryTile(const QString& label, const QString& value, const QString& subtitle,
        std::optional<shell::KitIcon> icon, std::optional<QColor> accent = std::nullopt,
        QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }
    std::optional<shell::KitIcon> icon() const { return m_icon; }
    // The sign's ink: the accent when given, else the label's grey.
    QColor iconColour() const;

    static constexpr int kIconSize = 20;
    static constexpr int kValuePointSize = 16;
    static constexpr int kSmallestValuePointSize = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A word of the value wider than the tile (a trend's "Improving" in a narrow tile) makes the
    // value's type smaller until it fits, never below the smallest size.
    void fitValue();

    QLabel* m_valueLine = nullptr;
    QString m_label;
    QString m_value;
    QString m_subtitle;
    std::optional<shell::KitIcon> m_icon;
    std::optional<QColor> m_accent;
};

} // namespace tarvex::analysis
