// The range controller as a user runs it: the real tarvex executable (offscreen, loopback only, a
// temporary home) goes through the start screen into the range controller role, scans, connects
// every target and quick-starts every lane from its dashboard, which stays open. N fake targets
// (their own process, so the controller's CPU is measured alone) then fire R shots per second per
// lane, each at its own phase, while 8 lane tablets (WebSocket, in this process) and 2 TV clients
// (WebSocket, each a process of its own) listen. The TVs take the range's boards, megabytes each at 256
// lanes: decoded beside the tablets, or beside each other, they would hold back one process's reading
// (and timing) of every other screen's messages, which a real range's TVs, each its own device, never do.
// Measured per run, after a warm-up: the controller's CPU time (/proc/PID/stat) as a share of one core and
// per shot, its resident memory, and p50/p99 of target write -> tablet `lane_shot`,
// -> TV `shot`, -> the shot's row in tarvex.db (a read-only connection polling, in a process of its
// own), -> the lane's dashboard card painted holding the shot (the host's test driver paint stream);
// the cards painted are those the window shows. Every shot is counted: stored, relayed and shown once.
// Beside each run, the bare references at the same N and rate: bench_display_link's TCP->WebSocket
// relay process sending the same targets' shots to the same 8 tablets as the controller's own
// lane_shot messages ("bare"), and the same relay
// storing each shot first as the controller stores it, the shot's row and its journal row in the
// application's schema and settings, a round's shots in one commit ("bare+db").
// --misbehaving adds, per entry, K more targets in the targets' process that answer the scan as
// targets do (named after the lanes above N) but misbehave on TCP: `close` accepts each connection
// and closes it at once, `silent` accepts and never answers, `joined` answers like a target until
// the shots start, then closes its link and every later connection at once (a foreign target the
// range took as a lane, then lost). Every lanes x rate run is made once per entry, one after the
// other in this run of the bench (a K repeated shows the noise between runs); the counts column
// gives the connections the bad targets accepted in the measured window, a second.
// The long run (--long, 5 minutes at 256 lanes x 4/s by default) has three TVs that read every message
// whole, as a screen does; it prints its CPU and latencies per 100 s window, the controller's memory
// every 10 s, the bytes it grew by per shot held, and the goals it meets.
// The match (--match 256x1:60) is a range's real match: every lane a 60-shot match with a tablet of its
// own (up to the range's 150) and the --tv-roles TVs, its sighters (--sighters), then each lane switched to
// the match from its detail panel, then the match shots; measured from the first match shot to the last, with
// the long run's figures (each TV's board size and age, CPU, memory per match shot) and goals.
//   bench_range_app [--lanes 8,64,256] [--rates 1,4] [--seconds 20] [--long 256x4:300]
//                   [--match 256x1:60 [--sighters 5]] [--tv-roles leaderboard,top8,...]
//                   [--misbehaving 0,0,1,4,1:silent,1:joined]
//                   [--tarvex PATH] [--bare-relay PATH] [--keep-home]
// Both tables go to standard output; the controller's error output to the run's home.
#include "bench/tablet_shot_time.h"
#include "storage/database.h"
#include "tests/support/app_process.h"
#include "tests/support/driver_socket.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>
#include <vector>

using namespace tarvex;

namespace
{

constexpr quint16 kDiscoveryPort = 10902;
constexpr qint64 kTsBase = 1767000000000;
constexpr int kTablets = 8;
// A match's tablets: one a lane up to the most lane tablets a range registers (its 151st is refused as
// "capacity_full"), lanes 1 to 150 at 256 lanes.
constexpr int kMaxLaneTablets = 150;
constexpr int kTvs = 2;
// The long run's TVs: one more leaderboard, each reading every board as a screen does.
constexpr int kLongTvs = 3;
// At most one TV of each role a range gives its screens (--tv-roles), and the long run's three.
constexpr int kMaxTvs = 8;
// A lane group's lanes and a single lane's, for the TVs given those roles.
constexpr int kGroupLanes = 10;
// The long run's windows: CPU and latencies per window, memory at every sample.
constexpr qint64 kWindowNs = 100LL * 1000000000;
constexpr qint64 kMatchWindowNs = 10LL * 1000000000;
constexpr qint64 kRssSampleNs = 10LL * 1000000000;
// What the controller may grow by per shot its lanes hold, by owner (a heap profile of 150 s at 256 x
// 4/s): the lane's shot record, about 330 bytes in a list whose backing doubles, and its series' copy,
// about 190; the lane journal's text of the shot's message, about 590 bytes, but only up to its last
// 1,000 messages a lane (full after 250 s at 4/s, some 150 MB at 256 lanes); the boards' texts do not
// grow with the shots, only with the lanes' series (some 60 bytes a series in a leaderboard row).
constexpr double kRssBytesPerHeldShot = 1024.0;
// The long run's account of the TVs' slow shots: over the goal, and boards "together".
constexpr double kSlowTvMs = 20.0;
constexpr qint64 kTogetherMs = 50;
constexpr int kWarmUpMs = 3000;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A shot's identity on every road: its report's ts (tablets, database), and on a TV its place in its lane's
// shots, checked by its x.
qint64 shotTs(int lane, int seq)
{
    return kTsBase + qint64(lane) * 100000 + seq;
}
std::pair<int, int> laneAndSeq(qint64 ts)
{
    const qint64 offset = ts - kTsBase;
    return { static_cast<int>(offset / 100000), static_cast<int>(offset % 100000) };
}
// The range keeps a shot's place to the hundredth of a millimetre: x steps by that, so that the shots
// next to each other on a lane differ in it.
double shotX(int seq)
{
    return -2.0 + 0.01 * (seq % 400);
}
// A TV's shots come in each lane's order: the n-th shot of a lane it is sent is seq n, when its x says
// so; -1 (a shot matched to no seq, so never counted as shown once) when it does not.
int seqOfNthShot(int nth, double x)
{
    return static_cast<int>(std::lround((x + 2.0) * 100.0)) == nth % 400 ? nth : -1;
}
double shotY(int lane, int seq)
{
    return ((lane * 5 + seq) % 11) * 0.27 - 1.4;
}

QString targetHost(int lane)
{
    return QStringLiteral("127.77.%1.%2").arg(lane / 250).arg(1 + lane % 250);
}

// ---- The targets' process ------------------------------------------------------------------

enum class Misbehaviour { close, silent, joined };

// Each kind by the name --misbehaving and the targets' process know it by.
constexpr std::array<std::pair<Misbehaviour, const char*>, 3> kMisbehaviourNames { {
    { Misbehaviour::close, "close" },
    { Misbehaviour::silent, "silent" },
    { Misbehaviour::joined, "joined" },
} };

std::optional<Misbehaviour> misbehaviourNamed(const QString& name)
{
    if (name.isEmpty()) {
        return Misbehaviour::close;
    }
    for (const auto& [kind, text] : kMisbehaviourNames) {
        if (name == QLatin1String(text)) {
            return kind;
        }
    }
    return std::nullopt;
}

QString misbehaviourName(Misbehaviour kind)
{
    for (const auto& [known, text] : kMisbehaviourNames) {
        if (known == kind) {
            return QString::fromLatin1(text);
        }
    }
    return {};
}

// N fake targets answering discovery on the controller's port, and `bad` more that misbehave as
// `kind` says; "fire R" on standard input starts R shots per second per lane, "fire R UPTO" the same
// until each lane's next seq is UPTO (a lane's seqs run on from one firing to the next), "stop" ends them.
// Prints "target HOST:PORT:LANE" for each good one, then "ready N", then "sent LANE SEQ NS" for
// every shot written and "dial NS" for every connection a bad target accepts.
int serveTargets(int lanes, int bad, Misbehaviour kind)
{
    std::vector<std::unique_ptr<test::FakeTarget>> badTargets;
    for (int lane = lanes + 1; lane <= lanes + bad; ++lane) {
        auto target = std::make_unique<test::FakeTarget>();
        if (!target->listen(0, targetHost(lane))) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(targetHost(lane)));
            return 1;
        }
        const QString name = QStringLiteral("Lane %1").arg(lane);
        target->setIdentity(name,
            QStringLiteral("AA:BB:CC:78:%1:%2")
                .arg(lane / 256, 2, 16, QLatin1Char('0'))
                .arg(lane % 256, 2, 16, QLatin1Char('0')));
        if (kind == Misbehaviour::joined) {
            target->setLockMode(test::FakeTarget::LockMode::grant);
        } else {
            // Announced as a target is, whatever it does on TCP.
            target->setAnnounce(test::FakeTarget::announce(name, targetHost(lane), QStringLiteral("0.0.0.0"),
                target->port(), QStringLiteral("V2.5.1"), 0, QStringLiteral("GREEN"), QStringLiteral("RED")));
        }
        if (kind == Misbehaviour::close) {
            target->closeEachConnection();
        } else if (kind == Misbehaviour::silent) {
            target->setEchoReply(std::nullopt);
        }
        if (!target->listenForDiscovery(kDiscoveryPort)) {
            std::fprintf(stderr, "cannot answer discovery on %d\n", kDiscoveryPort);
            return 1;
        }
        QObject::connect(target.get(), &test::FakeTarget::clientConnected, target.get(),
            [] { std::printf("dial %lld\n", static_cast<long long>(steadyNs())); });
        badTargets.push_back(std::move(target));
    }
    std::vector<std::unique_ptr<test::FakeTarget>> targets;
    for (int lane = 1; lane <= lanes; ++lane) {
        auto target = std::make_unique<test::FakeTarget>();
        if (!target->listen(0, targetHost(lane))) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(targetHost(lane)));
            return 1;
        }
        target->setIdentity(QStringLiteral("Lane %1").arg(lane),
            QStringLiteral("AA:BB:CC:77:%1:%2")
                .arg(lane / 256, 2, 16, QLatin1Char('0'))
                .arg(lane % 256, 2, 16, QLatin1Char('0')));
        target->setLockMode(test::FakeTarget::LockMode::grant);
        if (!target->listenForDiscovery(kDiscoveryPort)) {
            std::fprintf(stderr, "cannot answer discovery on %d\n", kDiscoveryPort);
            return 1;
        }
        std::printf("target %s:%d:%d\n", qPrintable(targetHost(lane)), target->port(), lane);
        targets.push_back(std::move(target));
    }
    std::printf("ready %d\n", lanes);
    std::fflush(stdout);

    double rate = 0;
    qint64 startNs = 0;
    std::vector<int> fired(static_cast<std::size_t>(lanes), 0);
    // A firing's first shot on each lane and the seq no lane goes past (none: no end).
    std::vector<int> firstOfFiring(static_cast<std::size_t>(lanes), 0);
    std::optional<int> upTo;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const qint64 now = steadyNs();
        for (int lane = 1; lane <= lanes; ++lane) {
            int& seq = fired[static_cast<std::size_t>(lane - 1)];
            if (upTo && seq >= *upTo) {
                continue;
            }
            // Each lane at its own phase, so the range's shots spread over the second.
            const double phase = static_cast<double>(lane - 1) / lanes;
            const int ofFiring = seq - firstOfFiring[static_cast<std::size_t>(lane - 1)];
            const qint64 due = startNs + static_cast<qint64>((ofFiring + phase) / rate * 1e9);
            if (now < due) {
                continue;
            }
            const QByteArray line
                = QByteArray::fromStdString(Json { { "x", shotX(seq) }, { "y", shotY(lane, seq) },
                      { "ts",
                          shotTs(lane, seq) } }.dump())
                + '\n';
            const qint64 at = steadyNs();
            targets[static_cast<std::size_t>(lane - 1)]->sendRaw(line);
            std::printf("sent %d %d %lld\n", lane, seq, static_cast<long long>(at));
            ++seq;
        }
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<qsizetype>(got));
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command.startsWith("fire ")) {
                const QList<QByteArray> words = command.mid(5).split(' ');
                rate = words.value(0).toDouble();
                upTo = words.size() > 1 ? std::optional<int>(words.at(1).toInt()) : std::nullopt;
                firstOfFiring = fired;
                startNs = steadyNs();
                tick.start();
                if (kind == Misbehaviour::joined) {
                    for (const auto& target : badTargets) {
                        target->closeEachConnection();
                        target->closeClient();
                    }
                }
            } else if (command == "stop") {
                tick.stop();
                std::printf("stopped\n");
                std::fflush(stdout);
            }
        }
    });
    return QCoreApplication::exec();
}

// A child process's loop: its lines leave in batches rather than one write each, and it ends when
// its parent closes its input, after `last`.
int runChildLoop(const std::function<void()>& last = {})
{
    QTimer flush;
    flush.setInterval(10);
    QObject::connect(&flush, &QTimer::timeout, &flush, [] { std::fflush(stdout); });
    flush.start();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&last] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            if (last) {
                last();
            }
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

// The TVs numbered `first` on: `count` WebSocket clients of the display link at `url`, each saying its
// hello once open and pinging as a real one does. Prints "open" once every one is connected, then
// "tv TV LANE SEQ NS" for every `shot` message (its arrival on this machine's steady clock, the
// targets' too). With `parseBoards` every message is read whole, as a screen reads it, and each board
// also prints "board TV BYTES NS DECODE_NS": its arrival and how long this screen took to read it,
// during which its socket's next messages wait.
// What a TV of `role` asks for at its hello: a lane group the first kGroupLanes lanes, a single lane
// lane 1; none for the roles that show the whole range.
std::optional<Json> tvFilterFor(const QString& role)
{
    if (role == QLatin1String("laneGroup")) {
        Json lanes = Json::array();
        for (int lane = 1; lane <= kGroupLanes; ++lane) {
            lanes.push_back(lane);
        }
        return Json { { "lanes", lanes } };
    }
    if (role == QLatin1String("singleLane")) {
        return Json { { "lane", 1 } };
    }
    return std::nullopt;
}

// A lane's shot count on a board, and whether the count is of its sighters: a leaderboard row counts
// a lane's sighters while it is in sighting and its match shots from its switch to the match on, so
// the two counts are followed apart.
struct BoardCount {
    int lane = 0;
    int count = 0;
    bool sighting = false;
};

// The lanes' shot counts a board shows: the leaderboard's and the Top 8's rankings, the grid's and the
// lane groups' lanes (their "shotCount"), and a single lane's match shots.
std::vector<BoardCount> boardCounts(const Json& frame)
{
    std::vector<BoardCount> counts;
    const std::string type = frame.value("type", std::string());
    const char* list = type == "leaderboard_data" ? "rankings" : type == "grid_data" ? "lanes" : nullptr;
    if (list != nullptr && frame.contains(list) && frame[list].is_array()) {
        for (const Json& row : frame[list]) {
            if (row.is_object()) {
                // The grid's rows count match shots whatever the phase.
                const bool sighting = type == "leaderboard_data" && row.value("isSighting", false);
                counts.push_back({ row.value("lane", 0), row.value("shotCount", 0), sighting });
            }
        }
    } else if (type == "lane_focus_data" && frame.contains("matchShots") && frame["matchShots"].is_array()) {
        counts.push_back({ frame.value("lane", 0), static_cast<int>(frame["matchShots"].size()), false });
    }
    return counts;
}

int serveTvs(const QUrl& url, int first, int count, bool parseBoards, const QString& role)
{
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    int open = 0;
    for (int tv = first; tv < first + count; ++tv) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* raw = socket.get();
        QObject::connect(raw, &QWebSocket::connected, raw, [raw, tv, count, &open, role] {
            Json hello { { "type", "hello" }, { "role", "tv" },
                { "tvId", QStringLiteral("bench-tv-%1").arg(kTablets + tv) },
                { "name", QStringLiteral("TV %1").arg(tv + 1) }, { "tvNumber", tv + 1 },
                { "preferredRole", role.isEmpty() ? QStringLiteral("auto") : role } };
            if (const std::optional<Json> filter = tvFilterFor(role)) {
                hello["filter"] = *filter;
            }
            raw->sendTextMessage(QString::fromStdString(hello.dump()));
            if (++open == count) {
                std::printf("open\n");
                std::fflush(stdout);
            }
        });
        QObject::connect(raw, &QWebSocket::disconnected, raw, [] { QCoreApplication::exit(1); });
        // The highest shot count of each lane this screen has been shown, and the lanes of its last
        // board: a lane that comes onto a screen's board (the Top 8's) brings shots no board of that
        // screen was waiting to show, so they are not timed.
        auto shownMost = std::make_shared<std::map<std::pair<int, bool>, int>>();
        // The shots of each lane this screen has been sent.
        auto shotsOfLane = std::make_shared<std::map<int, int>>();
        auto onBoard = std::make_shared<std::set<int>>();
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw,
            [tv, parseBoards, shownMost, onBoard, shotsOfLane](const QString& text) {
                const qint64 now = steadyNs();
                // Only the shots are timed; without `parseBoards` only they are parsed, a board seen by its
                // head alone.
                static const QString shotType = QStringLiteral("\"type\":\"shot\"");
                if (parseBoards) {
                    try {
                        const std::string bytes = text.toStdString();
                        const Json frame = Json::parse(bytes);
                        const std::string type = frame.value("type", std::string());
                        if (type == "leaderboard_data" || type == "grid_data" || type == "lane_focus_data"
                            || type == "finals_data") {
                            std::printf("board %d %zu %lld %lld\n", tv, bytes.size(),
                                static_cast<long long>(now), static_cast<long long>(steadyNs() - now));
                            // When each shot was first on this screen's board.
                            std::set<int> lanes;
                            for (const BoardCount& shown : boardCounts(frame)) {
                                lanes.insert(shown.lane);
                                int& most = (*shownMost)[{ shown.lane, shown.sighting }];
                                if (shown.count > most) {
                                    most = shown.count;
                                    std::printf("%s %d %d %d %lld %c\n",
                                        onBoard->count(shown.lane) > 0 ? "seen" : "came", tv, shown.lane,
                                        shown.count, static_cast<long long>(now), shown.sighting ? 's' : 'm');
                                }
                            }
                            *onBoard = std::move(lanes);
                        } else if (frame.value("type", std::string()) == "shot") {
                            const int lane = frame.value("lane", 0);
                            std::printf("tv %d %d %d %lld\n", tv, lane,
                                seqOfNthShot((*shotsOfLane)[lane]++, frame["shot"].value("x", 0.0)),
                                static_cast<long long>(now));
                        }
                    } catch (const std::exception&) {
                    }
                    return;
                }
                if (!QStringView(text).left(64).contains(shotType)) {
                    return;
                }
                try {
                    const Json frame = Json::parse(text.toStdString());
                    const int lane = frame.value("lane", 0);
                    std::printf("tv %d %d %d %lld\n", tv, lane,
                        seqOfNthShot((*shotsOfLane)[lane]++, frame["shot"].value("x", 0.0)),
                        static_cast<long long>(now));
                } catch (const std::exception&) {
                }
            });
        raw->open(url);
        sockets.push_back(std::move(socket));
    }
    // A TV that stays silent is swept after 90 s; a real one pings every 10 s.
    QTimer ping;
    ping.setInterval(10000);
    QObject::connect(&ping, &QTimer::timeout, &ping, [&sockets] {
        for (const auto& socket : sockets) {
            socket->sendTextMessage(QStringLiteral("{\"type\":\"ping\"}"));
        }
    });
    ping.start();
    return runChildLoop();
}

// The database's watcher: a read-only connection to `path`, polling every 2 ms for the shots' rows.
// It runs in a process of its own: the file grows all run long, and reading it in this process
// delayed the tablets' messages read in the same loop, so their latency grew with the run. Prints
// "ready" once the rows already there are read, then "row LANE SEQ NS" for each row it first sees
// (its poll's time on this machine's steady clock).
int watchDatabase(const QString& path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(1000);
    // Compiled once: the poll runs every 2 ms for the whole run.
    struct Table {
        SQLite::Statement rows;
        qint64 lastId = 0;
    };
    std::vector<Table> tables;
    for (const char* table : { "shots", "sighting_shots" }) {
        tables.push_back(
            { SQLite::Statement(db, std::string("SELECT id, timestamp FROM ") + table + " WHERE id > ?") });
    }
    bool print = false;
    const auto pollRows = [&] {
        const qint64 now = steadyNs();
        for (Table& table : tables) {
            try {
                table.rows.reset();
                table.rows.bind(1, static_cast<int64_t>(table.lastId));
                while (table.rows.executeStep()) {
                    table.lastId = std::max<qint64>(table.lastId, table.rows.getColumn(0).getInt64());
                    const qint64 ts = table.rows.getColumn(1).getInt64();
                    if (print && ts >= kTsBase) {
                        const auto [lane, seq] = laneAndSeq(ts);
                        std::printf("row %d %d %lld\n", lane, seq, static_cast<long long>(now));
                    }
                }
            } catch (const std::exception&) {
            }
        }
    };
    pollRows();
    print = true;
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &poll, pollRows);
    poll.start();
    return runChildLoop(pollRows);
}

// ---- Child processes -----------------------------------------------------------------------

struct ProcessFigures {
    qint64 cpuTicks = 0;
    long rssKb = -1;
    // Of it, pages of files mapped into the process: the database's, which SQLite reads through its
    // mapping, are the kernel's page cache that a read would fill as well, not memory held.
    long rssFileKb = 0;
};

ProcessFigures figuresOf(qint64 pid)
{
    ProcessFigures figures;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The fields after the command name, which may hold spaces, in its parentheses.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 13) {
            figures.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong();
        }
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                figures.rssKb = line.mid(6).trimmed().split(' ').first().toLong();
            } else if (line.startsWith("RssFile:")) {
                figures.rssFileKb = line.mid(8).trimmed().split(' ').first().toLong();
            }
        }
    }
    return figures;
}

// A child whose standard output is read as lines.
class LineChild
{
public:
    ~LineChild() { stop(); }
    void start(const QString& program, const QStringList& arguments, const QString& errorFile = {})
    {
        if (errorFile.isEmpty()) {
            m_process.setStandardErrorFile(QProcess::nullDevice());
        } else {
            m_process.setStandardErrorFile(errorFile);
        }
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { read(); });
        m_process.start(program, arguments);
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Closes the child's input, which it takes as its end: it writes its last lines and exits. Every
    // line it wrote is then here to take.
    void finish(int ms)
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(ms);
        read();
    }
    // Lines not taken yet (waitLine takes only the line it waited for).
    std::vector<QByteArray> take() { return std::exchange(m_lines, {}); }
    std::optional<QByteArray> waitLine(const QByteArray& prefix, int ms)
    {
        std::optional<QByteArray> found;
        test::waitUntil(
            [&] {
                for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
                    if (it->startsWith(prefix)) {
                        found = it->mid(prefix.size());
                        m_lines.erase(it);
                        return true;
                    }
                }
                return m_process.state() == QProcess::NotRunning;
            },
            ms);
        return found;
    }
    std::vector<QByteArray>& lines() { return m_lines; }
    void write(const QByteArray& line) { m_process.write(line + '\n'); }
    qint64 pid() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    void read()
    {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end = 0;
        qsizetype from = 0;
        while ((end = m_pending.indexOf('\n', from)) >= 0) {
            m_lines.push_back(m_pending.mid(from, end - from));
            from = end + 1;
        }
        m_pending.remove(0, from);
    }

    QProcess m_process;
    QByteArray m_pending;
    std::vector<QByteArray> m_lines;
};

// The tarvex executable driven through the host's test driver.
class Controller
{
public:
    Controller(const QString& program, const QString& home)
        : m_driverSocket(QStringLiteral("tarvex-bench-") + QUuid::createUuid().toString(QUuid::Id128))
        , m_driver(m_driverSocket.path())
    {
        // As a user runs it: without the tests' debug output.
        QProcessEnvironment environment = test::appEnvironment(home, m_driver);
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.insert(QStringLiteral("TARVEX_DISPLAY_PORT"), QStringLiteral("0"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(home + QStringLiteral("/tarvex-stderr.log"));
        m_process.start(program, {});
    }
    ~Controller()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        // A killed application leaves its driver's socket file behind in the temporary folder.
        QLocalServer::removeServer(m_driver);
    }
    QString socketPath() const { return m_driver; }
    bool connect()
    {
        return test::waitUntil(
            [this] {
                if (m_socket.state() != QLocalSocket::ConnectedState) {
                    m_socket.connectToServer(socketPath());
                }
                return m_socket.state() == QLocalSocket::ConnectedState;
            },
            30000);
    }
    QString call(const QStringList& words)
    {
        // The driver answers every command with one line, in order and without naming the command: a
        // reply that came too late for its own call must not be read as the answer to this one.
        while (m_unanswered > 0) {
            if (!test::waitUntil([this] { return m_socket.canReadLine(); }, 60000)) {
                return QStringLiteral("error no reply to an earlier command");
            }
            m_socket.readLine();
            --m_unanswered;
        }
        m_socket.write(words.join(QLatin1Char('\t')).toUtf8() + '\n');
        m_socket.flush();
        if (!test::waitUntil([this] { return m_socket.canReadLine(); }, 20000)) {
            ++m_unanswered;
            return QStringLiteral("error no reply");
        }
        return QString::fromUtf8(m_socket.readLine()).trimmed();
    }
    bool shown(const QString& name)
    {
        return call({ QStringLiteral("find"), name }) == QLatin1String("ok 1");
    }
    bool waitShown(const QString& name, int ms = 20000)
    {
        return test::waitUntil([&] { return shown(name); }, ms);
    }
    bool click(const QString& name) { return call({ QStringLiteral("click"), name }) == QLatin1String("ok"); }
    bool type(const QString& name, const QString& text)
    {
        return call({ QStringLiteral("type"), name, text }) == QLatin1String("ok");
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    test::DriverSocket m_driverSocket;
    QString m_driver;
    QProcess m_process;
    QLocalSocket m_socket;
    int m_unanswered = 0;
};

// ---- Measuring -----------------------------------------------------------------------------

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    std::size_t count = 0;
};

Percentiles percentiles(std::vector<double> values)
{
    Percentiles result;
    result.count = values.size();
    if (values.empty()) {
        return result;
    }
    std::sort(values.begin(), values.end());
    result.p50 = values[values.size() / 2];
    result.p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    return result;
}

struct Key {
    int lane = 0;
    int seq = 0;
    bool operator<(const Key& other) const { return std::tie(lane, seq) < std::tie(other.lane, other.seq); }
};

// Send times and the arrivals of every road, for one run.
struct Ledger {
    std::map<Key, qint64> sentNs;
    std::map<Key, std::vector<qint64>> tabletNs;
    std::map<Key, std::vector<qint64>> tvNs[kMaxTvs];
    // The boards each TV read: arrival, size and the time the screen took to read it.
    struct Board {
        qint64 atNs = 0;
        std::size_t bytes = 0;
        qint64 decodeNs = 0;
    };
    std::vector<Board> boards[kMaxTvs];
    // When each shot was first on a board of each TV (its lane's count on the board reached it).
    std::map<Key, qint64> seenNs[kMaxTvs];
    std::map<Key, std::vector<qint64>> storedNs;
    std::map<Key, qint64> paintedNs;
    std::map<int, int> paintedCount;
    qint64 measureFromNs = 0;
    qint64 measureToNs = 0;

    void takeSent(std::vector<QByteArray> lines)
    {
        takeDials(lines);
        for (const QByteArray& line : lines) {
            if (!line.startsWith("sent ")) {
                continue;
            }
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 4) {
                sentNs[Key { parts[1].toInt(), parts[2].toInt() }] = parts[3].toLongLong();
            }
        }
    }
    // Connections the misbehaving targets accepted, when.
    std::vector<qint64> dialNs;
    void takeDials(const std::vector<QByteArray>& lines)
    {
        for (const QByteArray& line : lines) {
            if (line.startsWith("dial ")) {
                dialNs.push_back(line.mid(5).toLongLong());
            }
        }
    }
    double dialsPerSecond() const
    {
        const auto inWindow = std::count_if(dialNs.begin(), dialNs.end(),
            [this](qint64 ns) { return ns >= measureFromNs && ns < measureToNs; });
        return static_cast<double>(inWindow) * 1e9 / static_cast<double>(measureToNs - measureFromNs);
    }
    bool measured(const Key& key) const
    {
        const auto sent = sentNs.find(key);
        return sent != sentNs.end() && sent->second >= measureFromNs && sent->second < measureToNs;
    }
    // Of the shots sent within [fromNs, toNs).
    std::vector<double> latenciesBetween(
        const std::map<Key, std::vector<qint64>>& arrivals, qint64 fromNs, qint64 toNs) const
    {
        std::vector<double> ms;
        for (const auto& [key, times] : arrivals) {
            const auto sent = sentNs.find(key);
            if (times.empty() || sent == sentNs.end() || sent->second < fromNs || sent->second >= toNs) {
                continue;
            }
            ms.push_back(static_cast<double>(times.front() - sent->second) / 1e6);
        }
        return ms;
    }
    std::vector<double> latencies(
        const std::map<Key, std::vector<qint64>>& arrivals, double from = 0, double to = 1) const
    {
        std::vector<double> ms;
        const qint64 span = measureToNs - measureFromNs;
        for (const auto& [key, times] : arrivals) {
            const auto sent = sentNs.find(key);
            if (times.empty() || !measured(key)) {
                continue;
            }
            const double position = static_cast<double>(sent->second - measureFromNs) / span;
            if (position < from || position >= to) {
                continue;
            }
            ms.push_back(static_cast<double>(times.front() - sent->second) / 1e6);
        }
        return ms;
    }
};

struct RunResult {
    bool ok = false;
    QString failure;
    double cpuPercent = 0;
    double cpuMsPerShot = 0;
    long rssKb = 0;
    // At the warm-up's end: with rssKb, whether memory grows over the run.
    long rssStartKb = 0;
    Percentiles tablet, tv, stored, painted;
    // First and last fifth of the run, to see a backlog grow.
    Percentiles tabletFirst, tabletLast, tvFirst, tvLast;
    int sent = 0, storedOnce = 0, storedTwice = 0, tabletOnce = 0, tabletExpected = 0, tvOnce = 0,
        tvExpected = 0, paintedLanes = 0, paintedShots = 0, paintExpected = 0;
    double badDialsPerSecond = 0;
    int tvs = kTvs;
    // The controller's figures every kRssSampleNs from the warm-up's end, the last at the run's end.
    std::vector<std::pair<qint64, ProcessFigures>> samples;
    // Per kWindowNs window of the measured time (the last may be shorter).
    struct Window {
        double fromS = 0, toS = 0;
        double cpuPercent = 0;
        long rssKb = 0;
        Percentiles tablet, tv, stored, painted;
        double boardsPerSecond = 0;
        std::size_t boardBytesMax = 0;
    };
    std::vector<Window> windows;
    int heldShots = 0;
    // The tablets listening (one a lane in a match); a match's sighters a lane, its lanes' switch time.
    int tablets = kTablets;
    int matchOffset = 0;
    double switchSeconds = 0;
    // Where the TVs' slow shots come from: of the shots over kSlowTvMs, those a TV read after a board
    // of its own that it had not finished reading when the shot was fired;
    // how long a screen takes to read a board; the share of boards read within kTogetherMs of
    // another TV's (sent to every screen in the same turn).
    int tvSlow = 0;
    int tvSlowBehindBoard = 0;
    // For the shots of the tablets' lanes: how much later a TV read the shot than the lane's tablet
    // (the TVs' road beside the tablets', both written by the controller in the shot's pass).
    Percentiles tvAfterTablet;
    // Each TV's role and how old its board was: from a shot's firing to the first board that shows it.
    struct TvBoards {
        QString role;
        Percentiles age;
        double ageMaxMs = 0;
        int boards = 0;
        std::size_t maxBytes = 0;
    };
    std::vector<TvBoards> tvBoards;
    Percentiles boardDecode;
    double boardsTogether = 0;
};

QString databaseIn(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

// The targets' process, started and ready.
std::unique_ptr<LineChild> startTargets(
    int lanes, QStringList& targetArgs, int bad = 0, Misbehaviour kind = Misbehaviour::close)
{
    auto targets = std::make_unique<LineChild>();
    targets->start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--serve-targets"), QString::number(lanes), QStringLiteral("--bad"),
            QString::number(bad), QStringLiteral("--bad-kind"), misbehaviourName(kind) });
    if (!targets->waitLine("ready ", 60000)) {
        return nullptr;
    }
    targetArgs.clear();
    for (const QByteArray& line : targets->take()) {
        if (line.startsWith("target ")) {
            targetArgs << QString::fromLatin1(line.mid(7));
        }
    }
    return targets;
}

// Runs the targets at the rate for the given time, processing events; the CPU of `pid` between
// the warm-up's end and the run's.
// With `upTo`, each lane fires until its next seq is that, and the run measures from the first shot
// (`warmUpMs` 0) for `seconds`.
void runShots(LineChild& targets, Ledger& ledger, double rate, int seconds, qint64 pid, RunResult& result,
    int warmUpMs = kWarmUpMs, std::optional<int> upTo = std::nullopt)
{
    ledger.takeSent(targets.take());
    targets.write(
        "fire " + QByteArray::number(rate) + (upTo ? " " + QByteArray::number(*upTo) : QByteArray()));
    // For a profiler attached from outside.
    std::fprintf(stderr, "firing at pid %lld\n", static_cast<long long>(pid));
    const qint64 started = steadyNs();
    ledger.measureFromNs = started + qint64(warmUpMs) * 1000000;
    ledger.measureToNs = started + qint64(seconds) * 1000000000;
    std::optional<ProcessFigures> first;
    qint64 nextSampleNs = ledger.measureFromNs;
    while (steadyNs() < ledger.measureToNs) {
        if (steadyNs() >= nextSampleNs) {
            const ProcessFigures now = figuresOf(pid);
            first = first ? first : now;
            result.samples.emplace_back(nextSampleNs, now);
            nextSampleNs += kRssSampleNs;
        }
        test::spinFor(20);
        ledger.takeSent(targets.take());
    }
    const ProcessFigures last = figuresOf(pid);
    result.samples.emplace_back(ledger.measureToNs, last);
    targets.write("stop");
    // Stragglers arrive; the shots of the run are all counted.
    const qint64 settle = steadyNs() + 3000000000LL;
    while (steadyNs() < settle) {
        test::spinFor(20);
        ledger.takeSent(targets.take());
    }
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double cpuSeconds = static_cast<double>(last.cpuTicks - (first ? first->cpuTicks : 0)) / ticks;
    const double wallSeconds = static_cast<double>(ledger.measureToNs - ledger.measureFromNs) / 1e9;
    int measuredShots = 0;
    for (const auto& [key, ns] : ledger.sentNs) {
        measuredShots += ledger.measured(key) ? 1 : 0;
    }
    result.cpuPercent = 100.0 * cpuSeconds / wallSeconds;
    result.cpuMsPerShot = measuredShots > 0 ? 1000.0 * cpuSeconds / measuredShots : 0;
    result.rssKb = last.rssKb;
    result.rssStartKb = first ? first->rssKb : 0;
    result.sent = static_cast<int>(ledger.sentNs.size());
}

// A match as a range shoots one: every lane a 60-shot match (the quick start's "60" type), its
// sighters first, then each lane switched to the match from its own detail panel ("SKIP SIGHTING →
// MATCH"), as an operator does lane by lane, then the match shots; a tablet on every lane the range
// takes tablets for.
// Measured at 256 lanes x 1/s, 5 sighters and 60 shots, 150 tablets and a TV of every role (Release, a
// shared machine, three runs): the controller at 11-18 % of a core in every 10 s, p99 at most 9 ms to
// tablet, 7 ms to TV, 8 ms to the database and 23 ms to the card in the two quiet runs, its memory flat;
// the largest boards 160 KB (leaderboard), 38 KB (Top 8), 1.2 MB (lane grid, every lane complete),
// 46 KB (lane group) and 9 KB (single lane), p99 from a shot to a board showing it 0.52-0.56 s on every
// screen. With each screen given its boards at its own phase of a 750 ms interval, and a board of many
// bytes less often still, the lane group's p99 was 1.4 s and the lane grid's 1.7 s. The 5-minute run
// at 256 x 4/s with a TV of every role: 17-21 % of a core, p99 at most 10-25 ms to tablet, 11-18 ms to
// TV, 11-16 ms to the database and 23-40 ms to the card in the last 100 s, 633-640 bytes a held shot,
// p99 board ages 0.64-0.98 s; the lane grid 1.2 MB, its unlimited lanes' tiles drawing their open
// series (every shot before, 21 MB a board after 5 minutes and 64 s old at p99).
struct MatchPlan {
    int sighters = 5;
    int shots = 60;
};

RunResult runController(const QString& tarvex, int lanes, double rate, int seconds, bool keepHome, int bad,
    Misbehaviour kind, bool longRun = false, const QStringList& tvRoles = {},
    std::optional<MatchPlan> match = std::nullopt)
{
    RunResult result;
    result.tvs = longRun ? (tvRoles.isEmpty() ? kLongTvs : static_cast<int>(tvRoles.size())) : kTvs;
    const int tablets = std::min(match ? kMaxLaneTablets : kTablets, lanes);
    result.tablets = tablets;
    QTemporaryDir home;
    if (keepHome) {
        home.setAutoRemove(false);
        std::fprintf(stderr, "home %s\n", qPrintable(home.path()));
    }
    QStringList targetArgs;
    std::unique_ptr<LineChild> targets = startTargets(lanes, targetArgs, bad, kind);
    if (!targets) {
        result.failure = QStringLiteral("targets did not start");
        return result;
    }
    Controller app(tarvex, home.path());
    const auto fail = [&](const QString& why) {
        result.failure = why;
        return result;
    };
    if (!app.connect()) {
        return fail(QStringLiteral("no test driver"));
    }
    // Range operations, the controller role, practice, its dashboard.
    const auto step = [&](const char* name) {
        return app.waitShown(QString::fromLatin1(name), 60000) && app.click(QString::fromLatin1(name));
    };
    if (!step("doorChooserDoor1") || !step("roleCard0") || !step("rangeTypeCard_range10m")
        || !step("rangeTypeContinue") || !app.waitShown(QStringLiteral("controllerPinSetupDialog"))
        || !app.type(QStringLiteral("controllerPinField"), QStringLiteral("4826"))
        || !app.type(QStringLiteral("controllerPinConfirm"), QStringLiteral("4826"))
        || !step("controllerPinSet") || !step("rangeUseCard0")) {
        return fail(QStringLiteral("the start screens did not lead to the range"));
    }
    if (!app.waitShown(QStringLiteral("rangeDashboardScreen"), 60000)) {
        return fail(QStringLiteral("no dashboard"));
    }
    // The display link listens on a port the system picks (TARVEX_DISPLAY_PORT=0), so a running range
    // or another checkout's tests on the protocol's port 11090 never meet this run.
    quint16 displayPort = 0;
    const auto started = [&] {
        QFile log(home.path() + QStringLiteral("/tarvex-stderr.log"));
        if (!log.open(QIODevice::ReadOnly)) {
            return false;
        }
        static const QRegularExpression line(QStringLiteral("WebSocket started on port (\\d+)"));
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(log.readAll()));
        displayPort = match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
        return displayPort != 0;
    };
    if (!test::waitUntil(started, 10000)) {
        return fail(QStringLiteral("the display link did not start"));
    }
    if (!app.waitShown(QStringLiteral("startScanButton")) || !app.click(QStringLiteral("startScanButton"))) {
        return fail(QStringLiteral("no scan button"));
    }
    // Every target found, then all connected with one press.
    const auto allListed = [&] {
        return app.shown(QStringLiteral("targetCard_") + targetHost(lanes))
            && app.shown(QStringLiteral("targetCard_") + targetHost(1));
    };
    if (!test::waitUntil(allListed, 60000)) {
        return fail(QStringLiteral("the scan did not list the targets"));
    }
    test::spinFor(1000);
    // Connect All takes the targets listed at the press; one listed later takes another press.
    const auto allConnected = [&] {
        for (int lane = 1; lane <= lanes; ++lane) {
            if (!app.shown(QStringLiteral("laneCard%1").arg(lane))) {
                return false;
            }
        }
        return true;
    };
    bool connected = false;
    for (int press = 0; press < 6 && !connected; ++press) {
        // The button goes once every listed target is taken; the last connects may still be on their way.
        app.click(QStringLiteral("connectAllButton"));
        connected = test::waitUntil(allConnected, 20000);
    }
    if (!connected) {
        return fail(QStringLiteral("the lanes did not connect"));
    }
    test::spinFor(2000);
    // A window this size gets the per-lane matrix: the guest and the first air event on every lane,
    // each picked from its list.
    // A press while the last connects still settle may not open it: pressed again.
    bool matrixOpen = false;
    for (int press = 0; press < 3 && !matrixOpen; ++press) {
        matrixOpen = step("quickStartAllButton") && app.waitShown(QStringLiteral("quickStartMatrix"), 20000);
    }
    if (!matrixOpen || !app.waitShown(QStringLiteral("matrixPlayer_%1").arg(lanes), 60000)) {
        return fail(QStringLiteral("quick start did not open"));
    }
    test::spinFor(1000);
    for (int lane = 1; lane <= lanes; ++lane) {
        QString reply = app.call(
            { QStringLiteral("pick"), QStringLiteral("matrixPlayer_%1").arg(lane), QStringLiteral("Guest") });
        if (reply == QLatin1String("ok")) {
            reply = app.call(
                { QStringLiteral("pick"), QStringLiteral("matrixEvent_%1").arg(lane), QStringLiteral("A") });
        }
        if (reply == QLatin1String("ok") && match) {
            reply = app.call(
                { QStringLiteral("pick"), QStringLiteral("matrixType_%1").arg(lane), QStringLiteral("60") });
        }
        if (reply != QLatin1String("ok")) {
            // The driver's own answer says which side failed (no such list, no such entry, no reply).
            return fail(QStringLiteral("the matrix took no choice on lane %1 (%2)").arg(lane).arg(reply));
        }
    }
    if (!step("matrixStart")) {
        return fail(QStringLiteral("quick start did not start"));
    }
    if (!test::waitUntil([&] { return !app.shown(QStringLiteral("quickStartMatrix")); }, 60000)) {
        return fail(QStringLiteral("quick start did not close"));
    }
    test::spinFor(3000);

    Ledger ledger;
    // The lane tablets, then the TVs.
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(displayPort));
    for (int i = 0; i < tablets; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* raw = socket.get();
        const int lane = i + 1;
        QObject::connect(
            raw, &QWebSocket::textMessageReceived, raw, [&ledger, raw, lane](const QString& text) {
                const qint64 now = steadyNs();
                // Only the messages timed or answered here are parsed.
                static const QString typeKey = QStringLiteral("\"type\":\"");
                if (const qsizetype at = text.left(256).indexOf(typeKey); at >= 0) {
                    const qsizetype from = at + typeKey.size();
                    const QStringView type
                        = QStringView(text).mid(from, text.indexOf(QLatin1Char('"'), from) - from);
                    if (type != u"lane_shot" && type != u"sync_check") {
                        return;
                    }
                }
                Json frame;
                try {
                    frame = Json::parse(text.toStdString());
                } catch (const std::exception&) {
                    return;
                }
                const std::string type = frame.value("type", std::string());
                if (type == "lane_shot") {
                    if (const std::optional<qint64> ts = tarvex::bench::tabletShotTime(frame)) {
                        const auto [shotLane, seq] = laneAndSeq(*ts);
                        ledger.tabletNs[Key { shotLane, seq }].push_back(now);
                    }
                } else if (type == "sync_check") {
                    // A tablet that holds every message of its lane answers with the seq it was asked
                    // about, as the protocol's tablet does ({lane, seq}).
                    raw->sendTextMessage(QString::fromStdString(Json { { "type", "sync_ack" },
                        { "lane", lane }, { "seq", frame.value("current_seq", qint64(0)) } }
                                                                    .dump()));
                }
            });
        raw->open(url);
        sockets.push_back(std::move(socket));
    }
    if (!test::waitUntil(
            [&] {
                return std::all_of(sockets.begin(), sockets.end(),
                    [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
            },
            20000)) {
        return fail(QStringLiteral("the display link did not open"));
    }
    for (int i = 0; i < tablets; ++i) {
        const Json hello { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", i + 1 },
            { "tablet_id", QStringLiteral("bench-tablet-%1").arg(i + 1) }, { "resume_from_seq", 0 } };
        sockets[static_cast<std::size_t>(i)]->sendTextMessage(QString::fromStdString(hello.dump()));
    }
    // Each TV a process of its own, as each is a screen of its own: the time one takes to read its
    // board is not another's.
    std::vector<std::unique_ptr<LineChild>> tvs;
    for (int tv = 0; tv < result.tvs; ++tv) {
        QStringList tvArguments { QStringLiteral("--serve-tvs"), url.toString(), QStringLiteral("--tv-first"),
            QString::number(tv), QStringLiteral("--tv-count"), QStringLiteral("1") };
        if (longRun) {
            tvArguments << QStringLiteral("--parse-boards");
            if (tv < tvRoles.size()) {
                tvArguments << QStringLiteral("--tv-role") << tvRoles.at(tv);
            }
        }
        tvs.push_back(std::make_unique<LineChild>());
        tvs.back()->start(QCoreApplication::applicationFilePath(), tvArguments);
        if (!tvs.back()->waitLine("open", 20000)) {
            return fail(QStringLiteral("the display link did not open to TV %1").arg(tv + 1));
        }
    }
    // The cards' paints.
    QLocalSocket paints;
    paints.connectToServer(app.socketPath());
    if (!paints.waitForConnected(5000)) {
        return fail(QStringLiteral("no paint stream"));
    }
    paints.write("paints\tlaneCard\tshownShots\n");
    paints.flush();
    std::set<int> paintedLanes;
    QObject::connect(&paints, &QLocalSocket::readyRead, &paints, [&] {
        while (paints.canReadLine()) {
            const QList<QByteArray> parts = paints.readLine().trimmed().split(' ');
            if (parts.size() != 4 || parts[0] != "paint") {
                continue;
            }
            const int lane = parts[1].mid(8).toInt();
            const qint64 ns = parts[2].toLongLong();
            const int shown = parts[3].toInt();
            // The lanes' sessions start empty: shot seq s is on the card once it holds s + 1 shots.
            paintedLanes.insert(lane);
            for (int seq = ledger.paintedCount[lane]; seq < shown; ++seq) {
                ledger.paintedNs.emplace(Key { lane, seq }, ns);
            }
            ledger.paintedCount[lane] = std::max(ledger.paintedCount[lane], shown);
        }
    });
    test::spinFor(2000);
    const QString dbPath = databaseIn(home.path());
    if (dbPath.isEmpty()) {
        return fail(QStringLiteral("no database"));
    }
    LineChild rows;
    rows.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--watch-db"), dbPath });
    if (!rows.waitLine("ready", 20000)) {
        return fail(QStringLiteral("the database's watcher did not start"));
    }

    if (match) {
        // The sighters, then each lane to the match, then the match measured from its first shot.
        ledger.takeSent(targets->take());
        targets->write("fire " + QByteArray::number(rate) + " " + QByteArray::number(match->sighters));
        test::spinFor(static_cast<int>(1000.0 * match->sighters / rate) + 3000);
        ledger.takeSent(targets->take());
        const qint64 switchFrom = steadyNs();
        for (int lane = 1; lane <= lanes; ++lane) {
            const QString card = QStringLiteral("laneCard%1").arg(lane);
            if (!app.click(card) || !app.waitShown(QStringLiteral("laneSkipSighting"), 10000)
                || !app.click(QStringLiteral("laneSkipSighting"))
                || !test::waitUntil(
                    [&] {
                        // "● MATCH" once the lane is in the match.
                        return app.call({ QStringLiteral("text"), QStringLiteral("lanePhaseName") })
                            .endsWith(QLatin1String(" MATCH"));
                    },
                    10000)) {
                return fail(QStringLiteral("lane %1 did not switch to the match").arg(lane));
            }
        }
        result.switchSeconds = static_cast<double>(steadyNs() - switchFrom) / 1e9;
        app.click(QStringLiteral("laneDetailClose"));
        test::spinFor(2000);
        ledger.takeSent(targets->take());
        result.matchOffset = match->sighters;
        // Every lane's last match shot is due within shots / rate of the first.
        const int matchSeconds = static_cast<int>(std::ceil(match->shots / rate)) + 1;
        runShots(*targets, ledger, rate, matchSeconds, app.pid(), result, 0, match->sighters + match->shots);
    } else {
        runShots(*targets, ledger, rate, seconds, app.pid(), result);
    }
    // The last shots' messages still on their way; then the children's last lines, the watcher's
    // after one more poll.
    test::spinFor(100);
    rows.finish(5000);
    for (const auto& tv : tvs) {
        tv->finish(5000);
    }
    for (const QByteArray& line : rows.take()) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 4 && parts[0] == "row") {
            ledger.storedNs[Key { parts[1].toInt(), parts[2].toInt() }].push_back(parts[3].toLongLong());
        }
    }
    for (const auto& child : tvs) {
        for (const QByteArray& line : child->take()) {
            const QList<QByteArray> parts = line.split(' ');
            const int tv = parts.size() >= 4
                    && (parts[0] == "tv" || parts[0] == "board" || parts[0] == "seen" || parts[0] == "came")
                ? parts[1].toInt()
                : -1;
            if (tv < 0 || tv >= result.tvs) {
                continue;
            }
            if (parts[0] == "tv" && parts.size() == 5) {
                ledger.tvNs[tv][Key { parts[2].toInt(), parts[3].toInt() }].push_back(parts[4].toLongLong());
            } else if ((parts[0] == "seen" || parts[0] == "came") && parts.size() == 6) {
                // Shots 0 .. count - 1 of the lane are on this board, those not seen before first; a
                // lane that came onto the board marks its shots shown without timing them. A match
                // shot's count runs from the lane's first match shot, which comes after its sighters.
                const int lane = parts[2].toInt();
                const qint64 ns = parts[0] == "seen" ? parts[4].toLongLong() : -1;
                const int first = parts[5] == "m" ? result.matchOffset : 0;
                for (int seq = first + parts[3].toInt() - 1; seq >= first; --seq) {
                    if (!ledger.seenNs[tv].emplace(Key { lane, seq }, ns).second) {
                        break;
                    }
                }
            } else if (parts[0] == "board" && parts.size() == 5) {
                ledger.boards[tv].push_back(Ledger::Board { parts[3].toLongLong(),
                    static_cast<std::size_t>(parts[2].toULongLong()), parts[4].toLongLong() });
            }
        }
    }
    if (!app.running()) {
        return fail(QStringLiteral("the controller ended"));
    }

    result.tablet = percentiles(ledger.latencies(ledger.tabletNs));
    std::vector<double> tvMs;
    for (int tv = 0; tv < result.tvs; ++tv) {
        const std::vector<double> one = ledger.latencies(ledger.tvNs[tv]);
        tvMs.insert(tvMs.end(), one.begin(), one.end());
    }
    result.tv = percentiles(tvMs);
    result.stored = percentiles(ledger.latencies(ledger.storedNs));
    std::map<Key, std::vector<qint64>> painted;
    for (const auto& [key, ns] : ledger.paintedNs) {
        painted[key].push_back(ns);
    }
    result.painted = percentiles(ledger.latencies(painted));
    for (int tv = 0; longRun && tv < result.tvs; ++tv) {
        RunResult::TvBoards shown;
        shown.role = tv < tvRoles.size() ? tvRoles.at(tv) : QStringLiteral("auto");
        std::map<Key, std::vector<qint64>> seen;
        for (const auto& [key, ns] : ledger.seenNs[tv]) {
            if (ns >= 0) {
                seen[key].push_back(ns);
            }
        }
        const std::vector<double> ages = ledger.latencies(seen);
        shown.age = percentiles(ages);
        shown.ageMaxMs = ages.empty() ? 0.0 : *std::max_element(ages.begin(), ages.end());
        for (const Ledger::Board& board : ledger.boards[tv]) {
            if (board.atNs >= ledger.measureFromNs && board.atNs < ledger.measureToNs) {
                ++shown.boards;
                shown.maxBytes = std::max(shown.maxBytes, board.bytes);
            }
        }
        result.tvBoards.push_back(shown);
    }
    if (longRun) {
        const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
        const auto figuresAt = [&result](qint64 ns) {
            const ProcessFigures* found = &result.samples.front().second;
            for (const auto& [at, figures] : result.samples) {
                if (at <= ns) {
                    found = &figures;
                }
            }
            return *found;
        };
        // A match's minute by tens of seconds, so that its end, when every lane completes, stands apart.
        const qint64 windowNs = match ? kMatchWindowNs : kWindowNs;
        for (qint64 from = ledger.measureFromNs; from < ledger.measureToNs; from += windowNs) {
            const qint64 to = std::min(from + windowNs, ledger.measureToNs);
            RunResult::Window window;
            window.fromS = static_cast<double>(from - ledger.measureFromNs) / 1e9;
            window.toS = static_cast<double>(to - ledger.measureFromNs) / 1e9;
            const ProcessFigures start = figuresAt(from);
            const ProcessFigures end = figuresAt(to);
            window.cpuPercent = 100.0 * static_cast<double>(end.cpuTicks - start.cpuTicks) / ticks
                / (static_cast<double>(to - from) / 1e9);
            window.rssKb = end.rssKb;
            window.tablet = percentiles(ledger.latenciesBetween(ledger.tabletNs, from, to));
            std::vector<double> tvWindow;
            std::size_t boards = 0;
            for (int tv = 0; tv < result.tvs; ++tv) {
                const std::vector<double> one = ledger.latenciesBetween(ledger.tvNs[tv], from, to);
                tvWindow.insert(tvWindow.end(), one.begin(), one.end());
                for (const Ledger::Board& board : ledger.boards[tv]) {
                    if (board.atNs >= from && board.atNs < to) {
                        ++boards;
                        window.boardBytesMax = std::max(window.boardBytesMax, board.bytes);
                    }
                }
            }
            window.tv = percentiles(tvWindow);
            window.stored = percentiles(ledger.latenciesBetween(ledger.storedNs, from, to));
            window.painted = percentiles(ledger.latenciesBetween(painted, from, to));
            window.boardsPerSecond
                = static_cast<double>(boards) / result.tvs / (static_cast<double>(to - from) / 1e9);
            result.windows.push_back(window);
        }
        // A match's growth is measured from its first match shot: only the shots since are counted
        // against it, not the sighters held before.
        for (const auto& [key, ns] : ledger.sentNs) {
            result.heldShots += ns < ledger.measureToNs && (!match || ledger.measured(key)) ? 1 : 0;
        }
        std::vector<double> decodeMs;
        std::size_t boardCount = 0;
        std::size_t together = 0;
        for (int tv = 0; tv < result.tvs; ++tv) {
            const std::vector<Ledger::Board>& own = ledger.boards[tv];
            for (const Ledger::Board& board : own) {
                if (board.atNs < ledger.measureFromNs || board.atNs >= ledger.measureToNs) {
                    continue;
                }
                decodeMs.push_back(static_cast<double>(board.decodeNs) / 1e6);
                ++boardCount;
                bool near = false;
                for (int other = 0; other < result.tvs && !near; ++other) {
                    if (other == tv) {
                        continue;
                    }
                    near = std::any_of(ledger.boards[other].begin(), ledger.boards[other].end(),
                        [&](const Ledger::Board& b) {
                            return std::llabs(b.atNs - board.atNs) < kTogetherMs * 1000000;
                        });
                }
                together += near ? 1 : 0;
            }
            for (const auto& [key, times] : ledger.tvNs[tv]) {
                const auto sent = ledger.sentNs.find(key);
                if (times.empty() || !ledger.measured(key)
                    || times.front() - sent->second <= static_cast<qint64>(kSlowTvMs * 1e6)) {
                    continue;
                }
                ++result.tvSlow;
                const qint64 at = times.front();
                // The board read last before the shot: the shot waited for it when it was fired before
                // the screen had read it (it came on the socket behind the board, or waited while the
                // screen read it, then while the screen caught up with what came meanwhile).
                const auto after = std::upper_bound(own.begin(), own.end(), at,
                    [](qint64 ns, const Ledger::Board& b) { return ns < b.atNs; });
                if (after != own.begin()) {
                    const Ledger::Board& board = *std::prev(after);
                    result.tvSlowBehindBoard += sent->second < board.atNs + board.decodeNs ? 1 : 0;
                }
            }
        }
        std::vector<double> afterTabletMs;
        for (const auto& [key, tabletTimes] : ledger.tabletNs) {
            if (tabletTimes.empty() || !ledger.measured(key)) {
                continue;
            }
            for (int tv = 0; tv < result.tvs; ++tv) {
                const auto got = ledger.tvNs[tv].find(key);
                if (got != ledger.tvNs[tv].end() && !got->second.empty()) {
                    afterTabletMs.push_back(
                        static_cast<double>(got->second.front() - tabletTimes.front()) / 1e6);
                }
            }
        }
        result.tvAfterTablet = percentiles(afterTabletMs);
        result.boardDecode = percentiles(decodeMs);
        result.boardsTogether = boardCount > 0 ? static_cast<double>(together) / boardCount : 0.0;
    }
    result.tabletFirst = percentiles(ledger.latencies(ledger.tabletNs, 0.0, 0.2));
    result.tabletLast = percentiles(ledger.latencies(ledger.tabletNs, 0.8, 1.0));
    std::vector<double> tvFirst = ledger.latencies(ledger.tvNs[0], 0.0, 0.2);
    std::vector<double> tvLast = ledger.latencies(ledger.tvNs[0], 0.8, 1.0);
    result.tvFirst = percentiles(tvFirst);
    result.tvLast = percentiles(tvLast);

    // Counted over every shot sent, warm-up included.
    for (const auto& [key, ns] : ledger.sentNs) {
        const auto stored = ledger.storedNs.find(key);
        const std::size_t rows = stored == ledger.storedNs.end() ? 0 : stored->second.size();
        result.storedOnce += rows == 1 ? 1 : 0;
        result.storedTwice += rows > 1 ? 1 : 0;
        if (key.lane <= tablets) {
            ++result.tabletExpected;
            const auto got = ledger.tabletNs.find(key);
            result.tabletOnce += got != ledger.tabletNs.end() && got->second.size() == 1 ? 1 : 0;
        }
        for (int tv = 0; tv < result.tvs; ++tv) {
            const auto& tvMap = ledger.tvNs[tv];
            ++result.tvExpected;
            const auto got = tvMap.find(key);
            result.tvOnce += got != tvMap.end() && got->second.size() == 1 ? 1 : 0;
        }
        if (paintedLanes.contains(key.lane)) {
            ++result.paintExpected;
            result.paintedShots += ledger.paintedNs.contains(key) ? 1 : 0;
        }
    }
    result.paintedLanes = static_cast<int>(paintedLanes.size());
    result.badDialsPerSecond = ledger.dialsPerSecond();
    result.ok = true;
    return result;
}

// The bare reference: the relay process of bench_display_link between the same targets and 8 tablets;
// with `store`, each shot is stored before it is sent, as the relay's BareShotStore says.
RunResult runBare(const QString& relayProgram, int lanes, double rate, int seconds, bool store)
{
    RunResult result;
    QTemporaryDir home;
    QStringList targetArgs;
    std::unique_ptr<LineChild> targets = startTargets(lanes, targetArgs);
    if (!targets) {
        result.failure = QStringLiteral("targets did not start");
        return result;
    }
    QStringList arguments { QStringLiteral("--bare-relay") };
    if (store) {
        arguments << QStringLiteral("--store") << home.filePath(QStringLiteral("bare.db"));
    }
    for (const QString& target : std::as_const(targetArgs)) {
        arguments << QStringLiteral("--target") << target;
    }
    LineChild relay;
    relay.start(relayProgram, arguments);
    const std::optional<QByteArray> port = relay.waitLine("ws-port ", 60000);
    if (!port || !relay.waitLine("ready ", 60000)) {
        result.failure = QStringLiteral("the bare relay did not start");
        return result;
    }
    Ledger ledger;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    for (int lane = 1; lane <= kTablets; ++lane) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(
            socket.get(), &QWebSocket::textMessageReceived, socket.get(), [&ledger](const QString& text) {
                const qint64 now = steadyNs();
                try {
                    const Json line = Json::parse(text.toStdString());
                    if (const std::optional<qint64> ts = tarvex::bench::tabletShotTime(line)) {
                        const auto [lane, seq] = laneAndSeq(*ts);
                        ledger.tabletNs[Key { lane, seq }].push_back(now);
                    }
                } catch (const std::exception&) {
                }
            });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(QString::fromLatin1(*port))));
        sockets.push_back(std::move(socket));
    }
    if (!test::waitUntil(
            [&] {
                return std::all_of(sockets.begin(), sockets.end(),
                    [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
            },
            20000)) {
        result.failure = QStringLiteral("the bare relay's tablets did not open");
        return result;
    }
    for (int lane = 1; lane <= kTablets; ++lane) {
        sockets[static_cast<std::size_t>(lane - 1)]->sendTextMessage(QString::number(lane));
    }
    test::spinFor(1000);
    runShots(*targets, ledger, rate, seconds, relay.pid(), result);
    result.tablet = percentiles(ledger.latencies(ledger.tabletNs));
    for (const auto& [key, ns] : ledger.sentNs) {
        if (key.lane <= kTablets) {
            ++result.tabletExpected;
            const auto got = ledger.tabletNs.find(key);
            result.tabletOnce += got != ledger.tabletNs.end() && got->second.size() == 1 ? 1 : 0;
        }
    }
    if (store) {
        // The reference must have done the work it stands for: every shot sent is in its database.
        test::spinFor(200);
        result.sent = static_cast<int>(ledger.sentNs.size());
        SQLite::Database db(home.filePath(QStringLiteral("bare.db")).toStdString(), SQLite::OPEN_READONLY);
        result.storedOnce
            = db.execAndGet("SELECT min((SELECT count(*) FROM shots), (SELECT count(*) FROM lane_journal))")
                  .getInt();
    }
    result.ok = true;
    return result;
}

// The long run by window, its memory by sample, and the goals it meets.
void printLongRun(const RunResult& run, const QString& title)
{
    std::printf("  %s, %d TVs reading every board, %d tablets, by window of the measured time:\n",
        qPrintable(title), run.tvs, run.tablets);
    std::printf("  %-11s | %6s %8s | %15s %15s %15s %15s | %8s %10s\n", "window s", "CPU%", "RSS MB",
        "tablet p50/p99", "TV p50/p99", "db p50/p99", "card p50/p99", "boards/s", "board KB");
    for (const RunResult::Window& w : run.windows) {
        std::printf("  %4.0f-%-6.0f | %6.1f %8.1f | %6.2f/%6.2fms %6.2f/%6.2fms %6.2f/%6.2fms %6.2f/%6.2fms "
                    "| %8.2f %10.1f\n",
            w.fromS, w.toS, w.cpuPercent, w.rssKb / 1024.0, w.tablet.p50, w.tablet.p99, w.tv.p50, w.tv.p99,
            w.stored.p50, w.stored.p99, w.painted.p50, w.painted.p99, w.boardsPerSecond,
            w.boardBytesMax / 1024.0);
    }
    std::printf("  RSS MB every %lld s:", static_cast<long long>(kRssSampleNs / 1000000000));
    for (const auto& [at, figures] : run.samples) {
        std::printf(" %.1f", figures.rssKb / 1024.0);
    }
    const long growthKb
        = run.samples.empty() ? 0 : run.samples.back().second.rssKb - run.samples.front().second.rssKb;
    const long fileGrowthKb = run.samples.empty()
        ? 0
        : run.samples.back().second.rssFileKb - run.samples.front().second.rssFileKb;
    const long heldGrowthKb = growthKb - fileGrowthKb;
    std::printf(
        "\n  RSS growth %.1f MB over the measured time, %.1f MB of it mapped file pages (the database's, "
        "at most %lld MB); %d shots %s: %.0f bytes per held shot besides those\n",
        growthKb / 1024.0, fileGrowthKb / 1024.0,
        static_cast<long long>(storage::Database::kMappedBytes >> 20), run.heldShots,
        run.matchOffset > 0 ? "fired in the match" : "held at the end",
        run.heldShots > 0 ? heldGrowthKb * 1024.0 / run.heldShots : 0.0);
    std::printf("  TV shots over %.0f ms: %d, %d of them fired before that TV had read its last board; a "
                "board read in "
                "p50/p99 %.2f/%.2f ms; %.0f %% of boards read within %lld ms of another TV's\n",
        kSlowTvMs, run.tvSlow, run.tvSlowBehindBoard, run.boardDecode.p50, run.boardDecode.p99,
        100.0 * run.boardsTogether, static_cast<long long>(kTogetherMs));
    std::printf("  a TV read a shot of a tablet's lane p50/p99 %.2f/%.2f ms after the lane's tablet\n",
        run.tvAfterTablet.p50, run.tvAfterTablet.p99);
    std::printf("  boards by TV: from a shot's firing to the first board of that TV that shows it\n");
    for (std::size_t tv = 0; tv < run.tvBoards.size(); ++tv) {
        const RunResult::TvBoards& shown = run.tvBoards[tv];
        std::printf("    TV %zu %-12s boards %5d, largest %8.1f KB, age p50/p99/max %7.0f/%7.0f/%7.0f ms "
                    "over %zu shots\n",
            tv + 1, qPrintable(shown.role), shown.boards, shown.maxBytes / 1024.0, shown.age.p50,
            shown.age.p99, shown.ageMaxMs, shown.age.count);
    }
    const auto flat = [&run](const auto& pick) {
        if (run.windows.empty()) {
            return false;
        }
        const double first = pick(run.windows.front()).p50;
        return std::all_of(run.windows.begin(), run.windows.end(),
            [&](const RunResult::Window& w) { return pick(w).p50 <= first * 1.5 + 1.0; });
    };
    const auto every
        = [&run](const auto& holds) { return std::all_of(run.windows.begin(), run.windows.end(), holds); };
    const auto line
        = [](bool met, const char* goal) { std::printf("  goal %-62s %s\n", goal, met ? "met" : "NOT MET"); };
    line(every([](const RunResult::Window& w) { return w.cpuPercent <= 25.0; }),
        "CPU <= 25 % of a core in every window");
    line(every([](const RunResult::Window& w) { return w.tablet.p99 <= 20.0 && w.tv.p99 <= 20.0; }),
        "p99 <= 20 ms to tablet and TV in every window");
    line(every([](const RunResult::Window& w) { return w.stored.p99 <= 20.0; }),
        "p99 <= 20 ms to the database in every window");
    line(every([](const RunResult::Window& w) { return w.painted.p99 <= 50.0; }),
        "p99 <= 50 ms to the card in every window");
    line(flat([](const RunResult::Window& w) { return w.tablet; }) && flat([](const RunResult::Window& w) {
        return w.tv;
    }) && flat([](const RunResult::Window& w) { return w.painted; }),
        "medians flat (each window's within 1.5x + 1 ms of the first's)");
    line(run.storedOnce == run.sent && run.storedTwice == 0 && run.tabletOnce == run.tabletExpected
            && run.tvOnce == run.tvExpected && run.paintedShots == run.paintExpected,
        "every shot stored, relayed and shown once");
    line(run.heldShots > 0 && heldGrowthKb * 1024.0 / run.heldShots <= kRssBytesPerHeldShot,
        "RSS growth besides mapped file pages <= the bound per held shot");
    // A screen of a role with boards shows each shot within a second (the finals board has none
    // outside a final, and a screen shows only the lanes it was given).
    line(
        std::all_of(run.tvBoards.begin(), run.tvBoards.end(),
            [](const RunResult::TvBoards& shown) { return shown.age.count == 0 || shown.age.p99 <= 1000.0; }),
        "p99 <= 1 s from a shot to a board showing it, on every TV");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("serve-targets"), QStringLiteral("run as the targets' process"),
        QStringLiteral("n") });
    parser.addOption(
        { QStringLiteral("serve-tvs"), QStringLiteral("run as the TVs' process"), QStringLiteral("url") });
    parser.addOption({ QStringLiteral("tv-count"), QStringLiteral("with --serve-tvs: how many TVs"),
        QStringLiteral("n"), QString::number(kTvs) });
    parser.addOption({ QStringLiteral("tv-first"), QStringLiteral("with --serve-tvs: the first TV's index"),
        QStringLiteral("i"), QStringLiteral("0") });
    parser.addOption(
        { QStringLiteral("parse-boards"), QStringLiteral("with --serve-tvs: read every message whole") });
    parser.addOption({ QStringLiteral("tv-role"),
        QStringLiteral("with --serve-tvs: the role the TVs ask for"), QStringLiteral("role") });
    parser.addOption({ QStringLiteral("tv-roles"),
        QStringLiteral(
            "the long run's TVs, one a role (leaderboard, top8, multiLane, laneGroup, singleLane, finals)"),
        QStringLiteral("list") });
    parser.addOption({ QStringLiteral("watch-db"), QStringLiteral("run as the database's watcher"),
        QStringLiteral("path") });
    parser.addOption({ QStringLiteral("lanes"), QStringLiteral("lane counts"), QStringLiteral("list"),
        QStringLiteral("8,64,256") });
    parser.addOption({ QStringLiteral("rates"), QStringLiteral("shots per second per lane"),
        QStringLiteral("list"), QStringLiteral("1,4") });
    parser.addOption({ QStringLiteral("seconds"), QStringLiteral("length of a run"), QStringLiteral("s"),
        QStringLiteral("20") });
    parser.addOption({ QStringLiteral("long"),
        QStringLiteral(
            "one more, longer run with three TVs reading every board, its figures per 100 s window "
            "and the goals it meets: LANESxRATE:SECONDS (empty: none)"),
        QStringLiteral("run"), QStringLiteral("256x4:300") });
    parser.addOption({ QStringLiteral("match"),
        QStringLiteral(
            "one more run as a match: every lane a 60-shot match with a tablet, its sighters, the "
            "lane switched to the match from its panel, then SHOTS match shots, with the --tv-roles "
            "TVs: LANESxRATE:SHOTS (empty: none)"),
        QStringLiteral("run") });
    parser.addOption({ QStringLiteral("sighters"), QStringLiteral("with --match: sighters a lane"),
        QStringLiteral("n"), QStringLiteral("5") });
    parser.addOption(
        { QStringLiteral("tarvex"), QStringLiteral("the tarvex executable"), QStringLiteral("path") });
    parser.addOption({ QStringLiteral("bare-relay"), QStringLiteral("bench_display_link (its bare relay)"),
        QStringLiteral("path") });
    parser.addOption({ QStringLiteral("no-bare"), QStringLiteral("skip the bare reference") });
    parser.addOption({ QStringLiteral("keep-home"), QStringLiteral("keep each run's home and print it") });
    parser.addOption({ QStringLiteral("misbehaving"),
        QStringLiteral("misbehaving targets beside the lanes, one run each: K[:close|silent|joined],..."),
        QStringLiteral("list"), QStringLiteral("0") });
    parser.addOption({ QStringLiteral("bad"), QStringLiteral("with --serve-targets: misbehaving targets"),
        QStringLiteral("k"), QStringLiteral("0") });
    parser.addOption({ QStringLiteral("bad-kind"), QStringLiteral("with --serve-targets: how they misbehave"),
        QStringLiteral("kind"), QStringLiteral("close") });
    parser.process(app);
    if (parser.isSet(QStringLiteral("serve-targets"))) {
        return serveTargets(parser.value(QStringLiteral("serve-targets")).toInt(),
            parser.value(QStringLiteral("bad")).toInt(),
            misbehaviourNamed(parser.value(QStringLiteral("bad-kind"))).value_or(Misbehaviour::close));
    }
    if (parser.isSet(QStringLiteral("serve-tvs"))) {
        const int first = std::clamp(parser.value(QStringLiteral("tv-first")).toInt(), 0, kMaxTvs - 1);
        return serveTvs(QUrl(parser.value(QStringLiteral("serve-tvs"))), first,
            std::clamp(parser.value(QStringLiteral("tv-count")).toInt(), 1, kMaxTvs - first),
            parser.isSet(QStringLiteral("parse-boards")), parser.value(QStringLiteral("tv-role")));
    }
    if (parser.isSet(QStringLiteral("watch-db"))) {
        return watchDatabase(parser.value(QStringLiteral("watch-db")));
    }
    QString tarvex = parser.value(QStringLiteral("tarvex"));
    QString relay = parser.value(QStringLiteral("bare-relay"));
#ifdef TARVEX_HOST_EXECUTABLE_PATH
    if (tarvex.isEmpty()) {
        tarvex = QStringLiteral(TARVEX_HOST_EXECUTABLE_PATH);
    }
#endif
#ifdef TARVEX_BARE_RELAY_PATH
    if (relay.isEmpty()) {
        relay = QStringLiteral(TARVEX_BARE_RELAY_PATH);
    }
#endif
    qputenv("TARVEX_NETWORK", "loopback");
    struct Run {
        int lanes;
        double rate;
        int seconds;
        bool longRun = false;
        std::optional<MatchPlan> match = std::nullopt;
    };
    std::vector<Run> runs;
    // A lane fires once every 1/rate seconds: a rate of 0 (or below, or no number) has no interval and
    // would fire on every tick of the targets' clock, so it is refused before any run starts.
    // A run is measured from the warm-up's end: one no longer than the warm-up has no measured window,
    // and its figures (a share of a negative time) would be printed as if they were.
    const auto valid = [](const Run& run) {
        return run.lanes >= 1 && std::isfinite(run.rate) && run.rate > 0.0
            && qint64(run.seconds) * 1000 > kWarmUpMs;
    };
    const auto refuse = [](const QString& what) {
        std::fprintf(stderr,
            "bench_range_app: %s: lanes must be a whole number of at least 1, seconds a whole number "
            "longer than the %d-s warm-up, the rate a number of shots per second above 0\n",
            qPrintable(what), kWarmUpMs / 1000);
        return 2;
    };
    bool secondsOk = false;
    const int seconds = parser.value(QStringLiteral("seconds")).toInt(&secondsOk);
    for (const QString& lanes :
        parser.value(QStringLiteral("lanes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString& rate :
            parser.value(QStringLiteral("rates")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool lanesOk = false;
            bool rateOk = false;
            const Run run { lanes.toInt(&lanesOk), rate.toDouble(&rateOk), seconds };
            if (!lanesOk || !rateOk || !secondsOk || !valid(run)) {
                return refuse(QStringLiteral("--lanes %1 --rates %2 --seconds %3")
                                  .arg(lanes, rate, parser.value(QStringLiteral("seconds"))));
            }
            runs.push_back(run);
        }
    }
    if (const QString extra = parser.value(QStringLiteral("long")); !extra.isEmpty()) {
        const QStringList parts = extra.split(QRegularExpression(QStringLiteral("[x:]")));
        bool lanesOk = false;
        bool rateOk = false;
        bool longOk = false;
        const Run run = parts.size() == 3
            ? Run { parts[0].toInt(&lanesOk), parts[1].toDouble(&rateOk), parts[2].toInt(&longOk) }
            : Run { 0, 0.0, 0 };
        if (!lanesOk || !rateOk || !longOk || !valid(run)) {
            return refuse(QStringLiteral("--long ") + extra);
        }
        runs.push_back(Run { run.lanes, run.rate, run.seconds, true });
    }
    if (const QString extra = parser.value(QStringLiteral("match")); !extra.isEmpty()) {
        const QStringList parts = extra.split(QRegularExpression(QStringLiteral("[x:]")));
        bool lanesOk = false;
        bool rateOk = false;
        bool shotsOk = false;
        bool sightersOk = false;
        MatchPlan plan;
        plan.sighters = parser.value(QStringLiteral("sighters")).toInt(&sightersOk);
        const Run run = parts.size() == 3 ? Run { parts[0].toInt(&lanesOk), parts[1].toDouble(&rateOk), 0 }
                                          : Run { 0, 0.0, 0 };
        plan.shots = parts.value(2).toInt(&shotsOk);
        // The lanes' shots are told apart by a seq below 100,000 (shotTs).
        if (!lanesOk || !rateOk || !shotsOk || !sightersOk || run.lanes < 1 || !std::isfinite(run.rate)
            || run.rate <= 0.0 || plan.shots < 1 || plan.sighters < 1
            || plan.sighters + plan.shots >= 100000) {
            std::fprintf(stderr,
                "bench_range_app: --match %s --sighters %s: LANESxRATE:SHOTS, lanes and shots whole numbers "
                "of at "
                "least 1, the rate above 0, at least one sighter\n",
                qPrintable(extra), qPrintable(parser.value(QStringLiteral("sighters"))));
            return 2;
        }
        runs.push_back(
            Run { run.lanes, run.rate, static_cast<int>(std::ceil(plan.shots / run.rate)) + 1, false, plan });
    }
    // The long run's TVs by role, one TV each.
    const QStringList tvRoles
        = parser.value(QStringLiteral("tv-roles")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    static const QStringList knownRoles { QStringLiteral("leaderboard"), QStringLiteral("top8"),
        QStringLiteral("multiLane"), QStringLiteral("laneGroup"), QStringLiteral("singleLane"),
        QStringLiteral("finals") };
    for (const QString& role : tvRoles) {
        if (!knownRoles.contains(role)) {
            std::fprintf(stderr, "bench_range_app: --tv-roles: %s is not a TV role (%s)\n", qPrintable(role),
                qPrintable(knownRoles.join(QStringLiteral(", "))));
            return 2;
        }
    }
    if (tvRoles.size() > kMaxTvs) {
        std::fprintf(stderr, "bench_range_app: --tv-roles: at most %d TVs\n", kMaxTvs);
        return 2;
    }
    struct Bad {
        int count;
        Misbehaviour kind;
    };
    std::vector<Bad> bads;
    for (const QString& entry :
        parser.value(QStringLiteral("misbehaving")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        bool countOk = false;
        const int count = parts[0].toInt(&countOk);
        const std::optional<Misbehaviour> kind = misbehaviourNamed(parts.value(1));
        if (!countOk || count < 0 || parts.size() > 2 || !kind) {
            std::fprintf(stderr,
                "bench_range_app: --misbehaving %s: each entry a count of at least 0, with :close, :silent "
                "or "
                ":joined\n",
                qPrintable(entry));
            return 2;
        }
        bads.push_back({ count, *kind });
    }
    if (bads.empty()) {
        bads.push_back({ 0, Misbehaviour::close });
    }
    std::printf("%-5s %-4s %-4s | %6s %8s %13s | %15s %15s %15s %15s | %13s %13s | %s\n", "lanes", "/s",
        "sec", "CPU%", "ms/shot", "RSS MB 1st/end", "tablet p50/p99", "TV p50/p99", "db p50/p99",
        "card p50/p99", "tablet 1st/5th", "TV 1st/5th", "counts");
    std::fflush(stdout);
    int status = 0;
    for (const Run& run : runs) {
        bool anyOk = false;
        for (const Bad& bad : bads) {
            RunResult ctrl;
            // A run whose quick start matrix did not open (seen now and then at 256 lanes, before any
            // shot is fired) starts again.
            for (int attempt = 0; attempt < 5; ++attempt) {
                ctrl = runController(tarvex, run.lanes, run.rate, run.seconds,
                    parser.isSet(QStringLiteral("keep-home")), bad.count, bad.kind, run.longRun || run.match,
                    tvRoles, run.match);
                if (ctrl.ok || !ctrl.failure.contains(QLatin1String("quick start did not open"))) {
                    break;
                }
            }
            const QString badText = bad.count == 0 ? QString()
                                                   : QStringLiteral(" | misbehaving %1 %2: %3 dials/s")
                                                         .arg(bad.count)
                                                         .arg(misbehaviourName(bad.kind))
                                                         .arg(ctrl.badDialsPerSecond, 0, 'f', 1);
            if (!ctrl.ok) {
                std::printf("%-5d %-4g %-4d | controller run failed: %s%s\n", run.lanes, run.rate,
                    run.seconds, qPrintable(ctrl.failure), qPrintable(badText));
                std::fflush(stdout);
                status = 1;
                continue;
            }
            anyOk = true;
            std::printf(
                "%-5d %-4g %-4d | %6.1f %8.3f %6.1f/%6.1f | %6.2f/%6.2fms %6.2f/%6.2fms %6.2f/%6.2fms "
                "%6.2f/%6.2fms | %5.2f/%5.2fms %5.2f/%5.2fms | sent %d stored-once %d (twice %d) tablets "
                "%d/%d TVs %d/%d cards %d/%d on %d lanes%s\n",
                run.lanes, run.rate, run.seconds, ctrl.cpuPercent, ctrl.cpuMsPerShot,
                ctrl.rssStartKb / 1024.0, ctrl.rssKb / 1024.0, ctrl.tablet.p50, ctrl.tablet.p99, ctrl.tv.p50,
                ctrl.tv.p99, ctrl.stored.p50, ctrl.stored.p99, ctrl.painted.p50, ctrl.painted.p99,
                ctrl.tabletFirst.p50, ctrl.tabletLast.p50, ctrl.tvFirst.p50, ctrl.tvLast.p50, ctrl.sent,
                ctrl.storedOnce, ctrl.storedTwice, ctrl.tabletOnce, ctrl.tabletExpected, ctrl.tvOnce,
                ctrl.tvExpected, ctrl.paintedShots, ctrl.paintExpected, ctrl.paintedLanes,
                qPrintable(badText));
            if (run.longRun) {
                printLongRun(ctrl, QStringLiteral("long run"));
            } else if (run.match) {
                printLongRun(ctrl,
                    QStringLiteral(
                        "match of %1 sighters and %2 shots a lane (lanes switched to the match in %3 s)")
                        .arg(run.match->sighters)
                        .arg(run.match->shots)
                        .arg(ctrl.switchSeconds, 0, 'f', 1));
            }
            std::fflush(stdout);
        }
        if (!anyOk) {
            continue;
        }
        // The long run's references are the same lanes and rate's shorter run's.
        if (parser.isSet(QStringLiteral("no-bare")) || relay.isEmpty() || run.longRun || run.match) {
            continue;
        }
        for (const bool store : { false, true }) {
            const RunResult bare = runBare(relay, run.lanes, run.rate, run.seconds, store);
            const char* name = store ? "bare+db" : "bare";
            if (!bare.ok) {
                std::printf(
                    "%-7s %-2s %-4s | bare relay run failed: %s\n", name, "", "", qPrintable(bare.failure));
                status = 1;
            } else {
                const QString stored = store
                    ? QStringLiteral(", stored %1 of %2").arg(bare.storedOnce).arg(bare.sent)
                    : QString();
                std::printf(
                    "%-7s %-2s %-4s | %6.1f %8.3f %7.1f | %6.2f/%6.2fms   (bare relay%s)  tablets %d/%d\n",
                    name, "", "", bare.cpuPercent, bare.cpuMsPerShot, bare.rssKb / 1024.0, bare.tablet.p50,
                    bare.tablet.p99, qPrintable(stored), bare.tabletOnce, bare.tabletExpected);
            }
            std::fflush(stdout);
        }
    }
    return status;
}
