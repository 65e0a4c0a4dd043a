#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvex::analysis
{

// One figure of the summary row: the value large and bold (in the accent when given), its label
// below and an optional dimmer second line. At least 14 % of the window wide, within 90 to 130.
class AnalysisSummaryTile : public QWidget
{
    Q_OBJECT

public:
    AnalysisSummaryTile(const QString& label, const QString& value, const QString& subtitle, const QString& icon,
        std::optional<QColor> accent = std::nullopt, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QString subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_label;
    QString m_value;
    QString m_subtitle;
};

} // namespace tarvex::analysis
