/*
 * Tests the desktop date, date range and time pickers through the system actions that open them. A
 * pick call returns only when its dialog has been closed, so each test arranges the answer
 * beforehand: a 5 ms timer looks through the top-level widgets, finds the dialog by object name
 * and acts on it from inside the running pick call. The pickers are installed before each test and
 * removed after it, because that setting is shared by the whole process.
 */
#include "shell/system_actions.h"
#include "shell/ui/desktop_picker_dialogs.h"
#include "tests/support/drawn_contrast.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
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
    // Must be started before the pick call, which doesn't return until someone answers. The timer
    // has no parent; its own callback disposes of it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            // A dialog can already be a top-level widget before it is shown, hence the check for
            // visibility as well as for the name.
            if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("timePickerDialog")) {
                // deleteLater and not delete, because the running lambda belongs to a connection
                // of this timer. Stopping it keeps a second tick from answering again before the
                // deletion happens.
                poll->deleteLater();
                poll->stop();
                answer(dialog, dialog->findChild<QTimeEdit*>(QStringLiteral("timePickerField")));
                return;
            }
        }
    });
    poll->start(5);
}

// Runs answer on the range picker once it is open.
void onceRangePickerOpens(std::function<void(QDialog*, QCalendarWidget*)> answer)
{
    // Polls in the same way as for the time picker, but matches another object name and hands over
    // the calendar.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog && dialog->isVisible() && dialog->objectName() == QStringLiteral("dateRangePickerDialog")) {
                poll->deleteLater();
                poll->stop();
                answer(dialog, dialog->findChild<QCalendarWidget*>(QStringLiteral("dateRangePickerCalendar")));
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
            // Read before the field is changed, so that shown holds the time the picker opened
            // with and not the 14:30 set next.
            shown = field->time();
            field->setTime(QTime(14, 30));
            dialog->accept();
        });
        const auto actions = makeDesktopSystemActions();
        QCOMPARE(actions->pickTime(QString(), QTime(9, 5)), QTime(14, 30));
        QCOMPARE(shown, QTime(9, 5));
    }

    void theRangePickerTakesTwoTapsInEitherOrder_data()
    {
        QTest::addColumn<QList<QDate>>("taps");
        QTest::addColumn<std::optional<DateRange>>("initial");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<DateRange>>("answer");
        // In every row a is the earlier day and b the later one, so an expected range of { a, b }
        // is in calendar order.
        const QDate a(2026, 3, 4);
        const QDate b(2026, 3, 21);
        const std::optional<DateRange> none;
        QTest::newRow("start then end") << QList<QDate> { a, b } << none << true << std::optional(DateRange { a, b });
        // Tapping 21 March and then 4 March must still give 4 to 21 March: the range is sorted,
        // not taken in tap order.
        QTest::newRow("end then start") << QList<QDate> { b, a } << none << true << std::optional(DateRange { a, b });
        // A single tap followed by OK is a complete answer, a range that starts and ends on the
        // same day.
        QTest::newRow("one day") << QList<QDate> { a } << none << true << std::optional(DateRange { a, a });
        // No tap at all: OK gives back the range the picker was opened with, while the row below
        // has no such range and so gets nothing.
        QTest::newRow("kept initial") << QList<QDate> {} << std::optional(DateRange { a, b }) << true
                                      << std::optional(DateRange { a, b });
        QTest::newRow("nothing tapped") << QList<QDate> {} << none << true << none;
        QTest::newRow("cancelled") << QList<QDate> { a, b } << none << false << none;
    }

    void theRangePickerTakesTwoTapsInEitherOrder()
    {
        QFETCH(QList<QDate>, taps);
        QFETCH(std::optional<DateRange>, initial);
        QFETCH(bool, accept);
        QFETCH(std::optional<DateRange>, answer);
        const QDate first(2020, 1, 1);
        const QDate last(2026, 5, 1);
        QDate minimum;
        QDate maximum;
        // Captures by reference are fine here because the locals outlive the pick call, and the
        // callback runs during that call.
        onceRangePickerOpens([&](QDialog* dialog, QCalendarWidget* calendar) {
            minimum = calendar->minimumDate();
            maximum = calendar->maximumDate();
            for (const QDate& day : taps) {
                // Setting the selected date doesn't emit clicked, so a user's tap is imitated by
                // doing both.
                calendar->setSelectedDate(day);
                emit calendar->clicked(day);
            }
            accept ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(makeDesktopSystemActions()->pickDateRange(first, last, last, initial), answer);
        // The limits were read while the dialog was open, since the calendar belongs to it and
        // can't be asked after the call.
        QCOMPARE(minimum, first);
        QCOMPARE(maximum, last);
    }

    void theWayOutIsNotFilledLikeOk_data()
    {
        QTest::addColumn<QString>("dialogName");
        QTest::newRow("date") << QStringLiteral("datePickerDialog");
        QTest::newRow("date range") << QStringLiteral("dateRangePickerDialog");
        QTest::newRow("time") << QStringLiteral("timePickerDialog");
    }

    // Cancel is drawn as a way out, outlined on the dialog's face, and OK filled beside it: both were
    // filled alike in the theme's orange.
    void theWayOutIsNotFilledLikeOk()
    {
        QFETCH(QString, dialogName);
        // These colours start out invalid, and the isValid() check after the pick call relies on
        // that to notice that a button was never measured.
        QColor okFace;
        QColor cancelFace;
        QColor dialogFace;
        double cancelContrast = 0.0;
        auto* poll = new QTimer;
        // poll is captured by value and the results by reference: the timer pointer is needed
        // inside its own callback, while the results are read after the pick call returns.
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(top);
                if (dialog && dialog->isVisible() && dialog->objectName() == dialogName) {
                    poll->deleteLater();
                    poll->stop();
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
                    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
                    const QImage picture = dialog->grab().toImage();
                    // Maps a button's rectangle into the dialog's coordinates, which are those of
                    // the grabbed picture; a button's own position is relative to its parent.
                    const auto boxOf
                        = [dialog](QWidget* w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); };
                    okFace = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(picture, boxOf(ok)));
                    cancelFace
                        = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(picture, boxOf(cancel)));
                    // A point just inside the corner, away from the buttons, stands for the
                    // dialog's own face.
                    dialogFace = picture.pixelColor(1, 1);
                    cancelContrast = tarvex::test::pictureContrastWithin(picture, boxOf(cancel));
                    // The dialog is dismissed once everything is measured, so each pick call below
                    // must come back without a value.
                    dialog->reject();
                    return;
                }
            }
        });
        poll->start(5);
        const auto actions = makeDesktopSystemActions();
        const QDate day(2026, 3, 4);
        // The three pickers take different arguments, so the row's dialog name also selects which
        // one to open.
        if (dialogName == QStringLiteral("datePickerDialog")) {
            QVERIFY(!actions->pickDate(QStringLiteral("Date of birth"), day.addYears(-5), day, day));
        } else if (dialogName == QStringLiteral("dateRangePickerDialog")) {
            QVERIFY(!actions->pickDateRange(day.addYears(-1), day, day, std::nullopt));
        } else {
            QVERIFY(!actions->pickTime(QStringLiteral("Start"), QTime(8, 30)));
        }
        QVERIFY(okFace.isValid() && cancelFace.isValid());
        QVERIFY2(okFace != cancelFace, qPrintable(okFace.name()));
        // Equal faces mean that Cancel has no fill of its own. The names are compared as #rrggbb
        // text, so a failure prints both colours.
        QCOMPARE(cancelFace.name(), dialogFace.name());
        QVERIFY(cancelContrast >= 4.5);
    }

    void aCancelledTimePickerAnswersNothing()
    {
        onceTimePickerOpens([](QDialog* dialog, QTimeEdit* field) {
            // The time is changed before the cancel, so that an edited field has every chance to
            // leak into the answer.
            field->setTime(QTime(14, 30));
            dialog->reject();
        });
        QVERIFY(!makeDesktopSystemActions()->pickTime(QStringLiteral("Start"), QTime(8, 30)));
    }
};

TARVEX_TEST_MAIN(tst_DesktopPickerDialogs)
#include "tst_desktop_picker_dialogs.moc"
