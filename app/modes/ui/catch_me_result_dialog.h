#pragma once

#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/catch_me/catch_me_session.h"
#include "shell/ui/icon_kit.h"
#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::modes
{

// A desktop Zirav Ov outcome over the solo screen: the title row, its text rows and boxes, and the
// one "Back to Academy" button.
class CatchMeResultDialog : public QWidget
{
    Q_OBJECT

public:
    struct Row {
        QString text;
        QString value;
        QColor colour;
        bool boxed = false;
        bool italic = false;
        // The kit's painted sign before the text, in the row's colour; none for a plain line.
        std::optional<shell::KitIcon> sign {};
    };
    // The title's sign is the kit's painted one: the range machine's fonts draw the picture
    // characters in colour or as empty boxes.
    struct Content {
        shell::KitIcon sign;
        QString title;
        QColor accent;
        QList<Row> rows;
    };

    static Content failContent(int streakBefore, const CatchMeSession& run);
    static Content successContent(CatchMeStage stage, const CatchMeProgress& after, const CatchMeSession& run,
        bool cleared, training::EventType event);
    static Content notRecordedContent(int streakBefore);

    CatchMeResultDialog(const Content& content, std::function<void()> leave, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }

private:
    Content m_content;
};

// The closing line of a won run's stage.
QString comebackQuote(CatchMeStage stage);

} // namespace tarvex::modes
