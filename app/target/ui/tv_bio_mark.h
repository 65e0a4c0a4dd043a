#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace tarvex::target
{

// The small marks of the TV biometric displays, painted in one colour and scalable around their centre.
class TvBioMark : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { focus, heart, eyeOpen, eyeClosed, touch };

    TvBioMark(Kind kind, const QColor& colour, QWidget* parent = nullptr);

    void setLook(Kind kind, const QColor& colour, double scale = 1.0);
    Kind kind() const { return m_kind; }
    QColor colour() const { return m_colour; }
    double scale() const { return m_scale; }

    // The mark filling the square centred in box; painters that draw a whole row use it directly.
    static void paintMark(
        QPainter& painter, Kind kind, const QRectF& box, const QColor& colour, double scale = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QColor m_colour;
    double m_scale = 1.0;
};

} // namespace tarvex::target
