#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QVBoxLayout;

namespace tarvex::biometrics
{

// The card every section of the Velorin Analysis sits in: an icon and bold title over the content.
class AnalysisSectionFrame : public QFrame
{
    Q_OBJECT

public:
    AnalysisSectionFrame(const QString& title, const QString& icon, const QColor& accent, double padding,
        double titleFontSize, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QVBoxLayout* content() const { return m_content; }

private:
    QString m_title;
    QVBoxLayout* m_content = nullptr;
};

// The glyph drawn for one icon key of the analysis cards.
QString analysisIconGlyph(const QString& icon);

} // namespace tarvex::biometrics
