#pragma once

#include <QWidget>

namespace tarvex::shell
{

// The logo image at a fixed size; a target cross in the accent colour stands
// in while the image cannot be loaded.
class LogoMark : public QWidget
{
    Q_OBJECT

public:
    LogoMark(int logoSize, int fallbackSize, QWidget* parent = nullptr);

    bool showsFallback() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_fallbackSize;
};

} // namespace tarvex::shell
