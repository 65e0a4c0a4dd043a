#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

#include <optional>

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

// The sign drawn for one icon key of the analysis cards (an insight's emoji among them); none for a
// key it does not know.
std::optional<shell::KitIcon> analysisIconSign(const QString& icon);
// The key's sign painted in the colour, a square of the side; empty for an unknown key.
QPixmap analysisIconPixmap(const QString& icon, const QColor& colour, int side);

} // namespace tarvex::biometrics
