/*
 * Checks that the call under test sets TZ only when it is unset and that the process's zone stays
 * the same. Each case first puts TZ into a known state under a guard that restores it, since the
 * environment is shared by the whole process. One case compares the variable itself, the other the
 * zone id and UTC offsets Qt reports before and after the call.
 */
#include "host/time_zone_once.h"

#include "tests/support/test_runner.h"
#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <optional>

namespace
{

// TZ as the test found it, put back when the case ends.
class TimeZoneVariable
{
public:
    TimeZoneVariable()
    {
        if (qEnvironmentVariableIsSet("TZ")) {
            saved_ = qgetenv("TZ");
        }
    }
    ~TimeZoneVariable() { set(saved_); }
    // A copy would put TZ back a second time, when it is destroyed.
    TimeZoneVariable(const TimeZoneVariable&) = delete;
    TimeZoneVariable& operator=(const TimeZoneVariable&) = delete;

    static void set(const std::optional<QByteArray>& value)
    {
        if (value) {
            qputenv("TZ", *value);
        } else {
            qunsetenv("TZ");
        }
    }

private:
    // Holds no value when TZ was unset, which is kept apart from TZ set to an empty value.
    std::optional<QByteArray> saved_;
};

// Each local date and time the process would show for these instants, winter and summer of two years.
QList<int> offsetsOfTheYear()
{
    QList<int> offsets;
    // With Europe/Berlin, for example, the list is 3600, 7200, 3600, 7200, so a zone with other
    // summer time rules shows up too.
    for (const qint64 msecs : { 1767225600000LL, 1782900000000LL, 1798761600000LL, 1814400000000LL }) {
        offsets.append(QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc());
    }
    return offsets;
}

} // namespace

class tst_TimeZoneOnce : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheUsersOwn_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("unset: the system's file") << std::optional<QByteArray>() << QByteArray(":/etc/localtime");
        QTest::newRow("a zone's name") << std::optional<QByteArray>("Europe/Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("a zone's file") << std::optional<QByteArray>(":Asia/Tokyo") << QByteArray(":Asia/Tokyo");
        QTest::newRow("empty: UTC") << std::optional<QByteArray>("") << QByteArray("");
    }

    void keepsTheUsersOwn()
    {
        QFETCH(std::optional<QByteArray>, before);
        QFETCH(QByteArray, after);
        // Built before TZ is changed, so it saves the outer value; its destructor also runs when a
        // failed check returns early.
        const TimeZoneVariable restore;
        TimeZoneVariable::set(before);
        tarvex::host::readSystemTimeZoneOnce();
        // qgetenv gives an empty array for an unset variable too, so the comparison below can't
        // tell unset from empty.
        QVERIFY(qEnvironmentVariableIsSet("TZ"));
        QCOMPARE(qgetenv("TZ"), after);
    }

    // Whatever this machine's zone is, the process sees the same one as with TZ unset.
    void sameZoneAsUnset()
    {
        const TimeZoneVariable restore;
        TimeZoneVariable::set(std::nullopt);
        // Taken while TZ is still unset, as the reference for both comparisons.
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        const QList<int> offsets = offsetsOfTheYear();
        tarvex::host::readSystemTimeZoneOnce();
        QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
        QCOMPARE(offsetsOfTheYear(), offsets);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TimeZoneOnce)
#include "tst_time_zone_once.moc"
