#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "shell/ui/icon_kit.h"

#include <QBoxLayout>
#include <QColor>
#include <QString>

#include <functional>
#include <variant>

class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::simulation
{

// A choice card's mark: none, a plain-type glyph, or the kit's sign (painted: the range machine's
// fonts draw picture characters in colour or as empty boxes).
using SetupChoiceMark = std::variant<std::monostate, QString, shell::KitIcon>;

// One card of a two-choice step; its object name is "simChoice_" and the title.
struct SetupChoice {
    QString title;
    QString text;
    std::function<void()> chosen;
    SetupChoiceMark icon = {};
    QColor iconColour = {};
};

// A setup wizard's two-choice step in the body: the step line in the accent colour, the question,
// and the two cards side by side from 720 wide, else one above the other.
void buildTwoChoiceStep(QWidget* body, const QString& stepLine, const QString& question, QColor accent,
    SetupChoice first, SetupChoice second);
// Side by side from 720 wide, else one above the other.
QBoxLayout::Direction choiceCardsDirection(int width);
// The two-choice step in the body, if any, set out for the page's new width.
void followChoiceCardsWidth(QWidget* body, int width);
// The small bold letter-spaced step line of a setup step.
QLabel* setupStepLine(const QString& text, QColor accent, QWidget* parent);

// A lineup's load failure in place of its panels: red, centred, wrapped, hidden until it is told.
QLabel* lineupLoadError(const QString& objectName, QWidget* parent);
// A setup row or card drawn on the page's dark face with a thin border in the colour, and at least
// as high as its texts need (a button's own height ignores the labels laid out on it).
void styleSetupRow(QPushButton* row, QColor border);
// A competition row ("simCompetitionRow_" and the event id): the name, the non-empty ones of city,
// country and date joined by " • ", and a trailing badge when given.
QPushButton* setupCompetitionRow(const AcademyCatalogEvent& event, QWidget* badge, QWidget* parent);
// A final's badge: the kit's painted trophy beside "FINAL", bold in the colour, the two in a rounded
// frame of that colour when framed. The text is named textName, the sign textName + "Sign".
QWidget* finalBadge(const QString& textName, QColor colour, bool framed, QWidget* parent);
// A centred empty view: an optional icon, the message and the hint.
void buildEmptyStep(QWidget* body, const QString& objectName, const QString& message, const QString& hint,
    const QString& icon = {});
// The failed catalogue read: "Could not load the catalog." and the error's text.
void buildCatalogErrorStep(QWidget* body, const QString& error);

} // namespace tarvex::simulation
