#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::shell
{

// The 24-high strip under the entry screens with the version at its right end.
class VersionFooter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 24;

    explicit VersionFooter(QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* m_label;
};

} // namespace tarvex::shell
