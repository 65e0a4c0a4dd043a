#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// The stage of a final above the side column; takes no space outside the finals.
class FinalsBanner : public QWidget
{
    Q_OBJECT

public:
    explicit FinalsBanner(QWidget* parent = nullptr);

    // None outside the finals-type modes.
    void setText(const std::optional<QString>& text);
    QString text() const;

private:
    QLabel* m_label;
};

} // namespace tarvex::solo
