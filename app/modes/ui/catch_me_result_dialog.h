#pragma once

#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/catch_me/catch_me_session.h"
#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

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
    };
    struct Content {
        QString icon;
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
