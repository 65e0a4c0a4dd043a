#include "shell/system_actions.h"
#include "shell/ui/desktop_picker_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// Runs answer on the time picker once it is open.
void onceTimePickerOpens(std::function<void(QDialog*, QTimeEdit*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("timePickerDialog")) {
                poll->deleteLater();
                poll->stop();
                answer(dialog, dialog->findChild<QTimeEdit*>(QStringLiteral("timePickerField")));
                return;
            }
        }
    });
    poll->start(5);
}

} // namespace

class tst_DesktopPickerDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { installDesktopPickerDialogs(); }
    void cleanup() { setPickerDialogs(nullptr); }

    void theTimePickerStartsAtTheTimeAndAnswersThePick()
    {
        QTime shown;
        onceTimePickerOpens([&shown](QDialog* dialog, QTimeEdit* field) {
            shown = field->time();
            field->setTime(QTime(14, 30));
            dialog->accept();
        });
        const auto actions = makeDesktopSystemActions();
        QCOMPARE(actions->pickTime(QString(), QTime(9, 5)), QTime(14, 30));
        QCOMPARE(shown, QTime(9, 5));
    }

    void aCancelledTimePickerAnswersNothing()
    {
        onceTimePickerOpens([](QDialog* dialog, QTimeEdit* field) {
            field->setTime(QTime(14, 30));
            dialog->reject();
        });
        QVERIFY(!makeDesktopSystemActions()->pickTime(QStringLiteral("Start"), QTime(8, 30)));
    }
};

TARVEX_TEST_MAIN(tst_DesktopPickerDialogs)
#include "tst_desktop_picker_dialogs.moc"
