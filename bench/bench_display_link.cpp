// Shots per second from N fake lane targets through the headless controller
// host (its own process, as on a range) to one WebSocket tablet per lane,
// beside the reference in the same run: a bare relay process that reads the
// targets' lines, stores each shot as the controller does (its shot row and its
// lane_shot journal row, in the application's schema and connection settings, a
// round's shots in one transaction), prints the four debug lines the controller
// prints for a shot, and then sends it on as one text frame
// holding the controller's own lane_shot message. After each lane count the run
// checks that the reference did the same work: the same frames to the tablets,
// byte for byte, the same shot rows and the same journal rows; it fails when
// they differ. Shots go in waves (one per lane); a wave ends when every tablet
// holds its lane's shot. Reported per lane count: shots/s of both and their
// ratio, p50 and p99 latency (target write to tablet receipt), the host's
// resident memory, the CPU time each process took a shot over the waves (all
// its threads, as the scheduler counts them) and the controller's against the
// reference's; then, for information, a relay that only forwards ("fwd"). A wave
// waits for its last shot, so shots/s also holds the controller's read round:
// the targets heard within 4 ms of a round share the next one (and its commit),
// as the reference's rounds do.
//   bench_display_link [--lanes 8,80,256] [--waves 30]
// With --half-open N --seconds S instead: a device on the range network holds N connections that
// never finish a request head (opening a new one for each the controller closes) for S seconds, while
// a real tablet connects every two seconds; reported: the slowest time to its lane snapshot, the
// controller's most open descriptors against its limit, and the connections it closed.
//   bench_display_link --half-open 2000 --seconds 30
#include "bench/bare_connection.h"
#include "bench/controller_host_child.h"
#include "bench/tablet_shot_time.h"
#include "platform/descriptor_limit.h"
#include "platform/readiness_set.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>

using namespace tarvex;
using tarvex::bench::Child;

namespace
{

qint64 shotTs(int lane, int wave)
{
    return qint64(1767000000000) + qint64(lane) * 1000000 + qint64(wave) * 1000;
}

QByteArray benchShotLine(int lane, int wave)
{
    return QByteArray::fromStdString(Json { { "x", ((wave * 7 + lane) % 13) * 0.31 - 1.9 },
                                            { "y", ((wave * 5 + lane) % 11) * 0.27 - 1.4 },
                                            { "ts", shotTs(lane, wave) } }
                                         .dump())
        + '\n';
}

// A shot as the controller sends it to the lane's tablets, made from the target's line: parsed and
// scored at once on a 10 m air rifle face (the decimal value falls by one every 2.5 mm from 11,
// capped at 10.9 and cut to tenths; the inner ten within 2 mm; the target's y turned upward and the
// angle read from the target's own y), then the lane_shot message field for field, numbered per
// lane after the lane's phase message that opens its journal. Both references send this text, so
// they write the same messages and bytes as the controller (the run checks them frame by frame).
struct BareLaneShot {
    int index = 0;
    int seq = 0;
    double x = 0;
    double y = 0;
    int score = 0;
    double decimalScore = 0;
    int isInnerTen = 0;
    qint64 timestamp = 0;
    std::string text;
};

class BareLaneShots
{
public:
    BareLaneShot make(int lane, const QByteArray& line)
    {
        Counts& counts = m_counts[lane];
        const Json in = Json::parse(line.begin(), line.end());
        BareLaneShot made;
        const double x = in.value("x", 0.0);
        const double y = in.value("y", 0.0);
        made.x = x;
        made.y = -y;
        const double radius = std::sqrt(x * x + y * y);
        const double linear = std::min(11.0 - radius / 2.5, 10.9);
        made.decimalScore = radius > 22.75 || linear < 1.0 ? 0.0 : std::floor(linear * 10.0 + 1e-9) / 10.0;
        made.score = static_cast<int>(std::floor(made.decimalScore + 1e-9));
        made.isInnerTen = radius <= 2.0 ? 1 : 0;
        double angle = 0.0;
        if (radius > 0.0) {
            const double degrees = std::asin(y / radius) * 180.0 / M_PI;
            angle = x < 0.0 ? 180.0 - degrees : degrees;
        }
        made.timestamp = in.value("ts", qint64(0));
        made.index = counts.shots++;
        made.seq = ++counts.seq;
        const Json shot { { "x", made.x }, { "y", made.y }, { "score", made.score },
            { "decimalScore", made.decimalScore }, { "isInnerTen", made.isInnerTen },
            { "timestamp", made.timestamp }, { "type", "ShotType.match" }, { "index", made.index },
            { "radius", radius }, { "angle", angle }, { "miss", false }, { "was_undone", 0 },
            { "undo_timestamp", nullptr }, { "undo_reason", nullptr }, { "original_score", nullptr } };
        made.text = Json { { "type", "lane_shot" }, { "lane", lane }, { "shot", shot }, { "isSighting", false },
            { "seq", made.seq } }
                        .dump();
        return made;
    }

private:
    struct Counts {
        int shots = 0;
        // The lane's phase message holds the first number.
        int seq = 1;
    };
    std::map<int, Counts> m_counts;
};

// What the controller keeps of each shot before it goes on, written as a hand-made program would:
// the shot's row and its lane_shot journal row, in the application's schema (the schema file its
// tests hold it to) and connection settings, every shot of a round in one transaction, a round at
// most every 4 ms as the controller reads its targets. A lane's session and series rows are made
// before the shots, and each shot's four debug lines are printed as the controller prints them.
// Its rows, frames and lines are all the controller gives out here (the host has no
// TV and no dashboard); what it keeps no copy of is the controller's own memory of each lane (its
// shots, series and totals, for the snapshots of tablets that join later).
class BareShotStore
{
public:
    using Send = std::function<void(int lane, const std::string& frame)>;

    BareShotStore(const QString& path, const QList<int>& lanes, Send send)
        : m_send(std::move(send))
    {
        QFile schema(QStringLiteral(TARVEX_SCHEMA_SQL));
        if (!schema.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("no schema file");
        }
        {
            sqlite3* created = nullptr;
            sqlite3_open_v2(path.toUtf8().constData(), &created, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            // SQLite makes sqlite_sequence itself, with the first AUTOINCREMENT table.
            const QByteArray statements
                = schema.readAll().replace("CREATE TABLE sqlite_sequence(name,seq);", QByteArray());
            char* error = nullptr;
            if (sqlite3_exec(created, statements.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string message = error != nullptr ? error : "schema";
                sqlite3_free(error);
                sqlite3_close(created);
                throw std::runtime_error(message);
            }
            sqlite3_close(created);
        }
        m_db = std::make_unique<bench::BareConnection>(path);
        m_shot = m_db->prepare(bench::kBareShotInsert);
        m_journal = m_db->prepare("INSERT INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) "
                                  "VALUES (?, ?, ?, 'lane_shot', ?, ?)");
        const std::string now = "2027-01-01T09:00:00.000";
        m_db->exec("BEGIN IMMEDIATE");
        m_db->exec(("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('bare', 'Bare', '" + now
            + "', '" + now + "', '')")
                       .c_str());
        sqlite3_stmt* session = m_db->prepare(bench::kBareSessionUpsert);
        sqlite3_stmt* series = m_db->prepare(bench::kBareSeriesInsert);
        sqlite3_stmt* phaseRow
            = m_db->prepare("INSERT INTO lane_journal (session_id, lane, seq, msg_type, payload, "
                            "created_at_ms) VALUES (?, ?, 1, 'lane_phase', ?, ?)");
        for (const int lane : lanes) {
            Lane& held = m_lanes[lane];
            held.session = "bare-session-" + std::to_string(lane);
            held.series = held.session + "-0";
            const char* texts[] = { held.session.c_str(), "bare", "MatchMode.practice", "TargetType.airRifle",
                "airRifle10m", "in_progress" };
            for (int i = 0; i < 6; ++i) {
                sqlite3_bind_text(session, i + 1, texts[i], -1, SQLITE_TRANSIENT);
            }
            for (int i = 7; i <= 17; ++i) {
                sqlite3_bind_text(session, i, now.c_str(), -1, SQLITE_TRANSIENT);
            }
            for (const int i : { 7, 8, 10, 11, 12, 14 }) {
                sqlite3_bind_int64(session, i, 0);
            }
            sqlite3_bind_text(session, 13, "MatchPhase.match", -1, SQLITE_TRANSIENT);
            bench::BareConnection::run(session);
            bench::BareConnection::bindText(series, 1, held.series);
            bench::BareConnection::bindText(series, 2, held.session);
            for (int i = 3; i <= 7; ++i) {
                sqlite3_bind_int64(series, i, 0);
            }
            bench::BareConnection::run(series);
            // The lane's journal opens with its phase, as the controller's does when the lane starts.
            const std::string phase = Json { { "type", "lane_phase" }, { "lane", lane }, { "phase", "MATCH" },
                { "seq", 1 } }.dump();
            bench::BareConnection::bindText(phaseRow, 1, held.session);
            sqlite3_bind_int64(phaseRow, 2, lane);
            bench::BareConnection::bindText(phaseRow, 3, phase);
            sqlite3_bind_int64(phaseRow, 4, QDateTime::currentMSecsSinceEpoch());
            bench::BareConnection::run(phaseRow);
        }
        m_db->exec("COMMIT");
        m_round.setSingleShot(true);
        m_round.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_round, &QTimer::timeout, &m_round, [this] { commit(); });
        // The log's checkpoint as the application's database helper runs it.
        m_db->deferCheckpointsToLoop();
    }

    // A target's line: parsed and scored at once, stored with the round, sent after its commit.
    void take(int lane, const QByteArray& line)
    {
        BareLaneShot made = m_messages.make(lane, line);
        m_pending.push_back(Pending { lane, made.index, made.seq, made.x, made.y, made.score, made.decimalScore,
            made.isInnerTen, made.timestamp, std::move(made.text) });
        if (!m_round.isActive()) {
            const qint64 since = m_sinceCommit.isValid() ? m_sinceCommit.elapsed() : kRoundMs;
            m_round.start(static_cast<int>(std::max<qint64>(0, kRoundMs - since)));
        }
    }

private:
    static constexpr qint64 kRoundMs = 4;

    struct Lane {
        std::string session;
        std::string series;
        int total = 0;
    };
    struct Pending {
        int lane = 0;
        int index = 0;
        int seq = 0;
        double x = 0;
        double y = 0;
        int score = 0;
        double decimalScore = 0;
        int isInnerTen = 0;
        qint64 timestamp = 0;
        // The lane_shot message, journalled and sent.
        std::string text;
    };

    void commit()
    {
        m_sinceCommit.start();
        m_db->exec("BEGIN IMMEDIATE");
        for (const Pending& pending : m_pending) {
            const Lane& lane = m_lanes[pending.lane];
            bench::BareConnection::bindText(m_shot, 1, lane.series);
            sqlite3_bind_double(m_shot, 2, pending.x);
            sqlite3_bind_double(m_shot, 3, pending.y);
            sqlite3_bind_int64(m_shot, 4, pending.score);
            sqlite3_bind_double(m_shot, 5, pending.decimalScore);
            sqlite3_bind_int64(m_shot, 6, pending.isInnerTen);
            sqlite3_bind_int64(m_shot, 7, pending.timestamp);
            sqlite3_bind_int64(m_shot, 8, pending.index);
            sqlite3_bind_int64(m_shot, 9, 0);
            for (int i = 10; i <= 12; ++i) {
                sqlite3_bind_null(m_shot, i);
            }
            bench::BareConnection::run(m_shot);
            bench::BareConnection::bindText(m_journal, 1, lane.session);
            sqlite3_bind_int64(m_journal, 2, pending.lane);
            sqlite3_bind_int64(m_journal, 3, pending.seq);
            bench::BareConnection::bindText(m_journal, 4, pending.text);
            sqlite3_bind_int64(m_journal, 5, QDateTime::currentMSecsSinceEpoch());
            bench::BareConnection::run(m_journal);
        }
        m_db->exec("COMMIT");
        for (const Pending& pending : m_pending) {
            logShot(pending);
            m_send(pending.lane, pending.text);
        }
        m_pending.clear();
    }

    // The four lines the controller prints for every shot (its series taking the shot, the series'
    // total, the stored row, the shot added to its lane), each written to the error stream on its
    // own, as the controller's debug lines are: the same output, printed as a hand-made program would.
    void logShot(const Pending& pending)
    {
        Lane& lane = m_lanes[pending.lane];
        // The lane's series of ten, as the controller's lanes keep them.
        const int inSeries = pending.index % 10 + 1;
        lane.total = (inSeries == 1 ? 0 : lane.total) + pending.score;
        char line[256];
        std::snprintf(line, sizeof(line), "Adding match shot to series %s\n", lane.series.c_str());
        std::fputs(line, stderr);
        std::snprintf(line, sizeof(line), "Series %s updated: totalScore=%d, shots=%d\n", lane.series.c_str(),
            lane.total, inSeries);
        std::fputs(line, stderr);
        std::snprintf(
            line, sizeof(line), "[SessionRepository] Shot saved: %.1f (match)\n", pending.decimalScore);
        std::fputs(line, stderr);
        std::snprintf(line, sizeof(line),
            "[ControllerService] Shot added to lane %d: score=%g, x=%g, y=%g, phase=match, total=%d\n",
            pending.lane, pending.decimalScore, pending.x, pending.y, pending.index + 1);
        std::fputs(line, stderr);
    }

    Send m_send;
    BareLaneShots m_messages;
    std::unique_ptr<bench::BareConnection> m_db;
    sqlite3_stmt* m_shot = nullptr;
    sqlite3_stmt* m_journal = nullptr;
    std::map<int, Lane> m_lanes;
    std::vector<Pending> m_pending;
    QTimer m_round;
    QElapsedTimer m_sinceCommit;
};

// The reference: one socket per target, each line sent on as the controller's lane_shot message, one
// text frame to the lane's client (with a store, the shot it carries stored first, as BareShotStore
// says). The targets' sockets are
// watched as the controller watches them, through one epoll set, so the reference pays no
// per-socket poll the controller does not.
int runBareRelay(const QStringList& targets, const QString& storePath)
{
    QWebSocketServer server(QStringLiteral("bare"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        return 1;
    }
    // The controller sends each screen message at once (TCP_NODELAY); the accepted sockets take
    // the listener's setting, so the reference pays no delayed acknowledgements the controller
    // does not.
    const int noDelay = 1;
    ::setsockopt(static_cast<int>(server.socketDescriptor()), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    std::map<int, QWebSocket*> clients;
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        while (server.hasPendingConnections()) {
            QWebSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [&clients, socket](const QString& text) {
                clients[text.toInt()] = socket;
            });
        }
    });
    const auto sendToLane = [&clients](int lane, const QString& text) {
        const auto client = clients.find(lane);
        if (client != clients.end()) {
            client->second->sendTextMessage(text);
        }
    };
    std::unique_ptr<BareShotStore> store;
    if (!storePath.isEmpty()) {
        QList<int> lanes;
        for (const QString& targetArg : targets) {
            lanes.append(targetArg.section(QLatin1Char(':'), 2, 2).toInt());
        }
        store = std::make_unique<BareShotStore>(storePath, lanes, [&sendToLane](int lane, const std::string& frame) {
            sendToLane(lane, QString::fromStdString(frame));
        });
    }
    ReadinessSet readiness;
    std::map<int, QByteArray> buffers;
    BareLaneShots messages;
    int opened = 0;
    for (const QString& targetArg : targets) {
        const QStringList parts = targetArg.split(QLatin1Char(':'));
        const int lane = parts[2].toInt();
        sockaddr_in peer {};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<quint16>(parts[1].toUInt()));
        peer.sin_addr.s_addr = htonl(QHostAddress(parts[0]).toIPv4Address());
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
            return 1;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        readiness.watch(fd, EPOLLIN, [fd, lane, &sendToLane, &buffers, &readiness, &store, &messages](std::uint32_t) {
            QByteArray& buffer = buffers[fd];
            char chunk[16384];
            ssize_t n = 0;
            while ((n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT)) > 0) {
                buffer.append(chunk, n);
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                readiness.remove(fd);
                ::close(fd);
            }
            qsizetype end = 0;
            while ((end = buffer.indexOf('\n')) >= 0) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                if (store) {
                    store->take(lane, line);
                } else {
                    sendToLane(lane, QString::fromStdString(messages.make(lane, line).text));
                }
            }
        });
        ++opened;
    }
    std::printf("ws-port %d\nready %d\n", server.serverPort(), opened);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// CPU time of every thread of a process so far, in nanoseconds, as the scheduler counts it.
qint64 processCpuNs(qint64 pid)
{
    qint64 total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) {
            total += stat.readAll().split(' ').value(0).toLongLong();
        }
    }
    return total;
}

struct Result {
    double shotsPerSecond = 0;
    double cpuUsPerShot = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long rssKb = -1;
    bool complete = false;
    // Every frame a tablet got during the waves, and the lane_shot frames by their shot's time.
    int frames = 0;
    std::map<qint64, std::string> shotFrames;
};

// What a relay stored of the waves: its shot rows and its journal rows as text (the columns both
// write, not the random series ids or the journal's session and clock), and every table's row count.
struct StoredRows {
    std::vector<std::string> shots;
    std::vector<std::string> journal;
    std::map<std::string, long> tables;
};

std::vector<std::string> rowTexts(sqlite3* db, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
            row += '|';
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

StoredRows storedRows(const QString& path)
{
    StoredRows stored;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return stored;
    }
    stored.shots = rowTexts(db,
        "SELECT x, y, score, decimalScore, isInnerTen, timestamp, shotIndex, was_undone, undo_timestamp, "
        "undo_reason, original_score FROM shots ORDER BY timestamp, shotIndex");
    stored.journal = rowTexts(db, "SELECT lane, seq, msg_type, payload FROM lane_journal ORDER BY lane, seq");
    for (const std::string& table :
        rowTexts(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string name = table.substr(0, table.size() - 1);
        const std::vector<std::string> count
            = rowTexts(db, ("SELECT COUNT(*) FROM \"" + name + "\"").c_str());
        stored.tables[name] = count.empty() ? 0 : std::stol(count.front());
    }
    sqlite3_close(db);
    return stored;
}

// The tables whose row counts differ between the two stores, as "name a/b".
std::string tablesThatDiffer(const StoredRows& bare, const StoredRows& ctrl)
{
    std::string differ;
    for (const auto& [name, count] : ctrl.tables) {
        const auto other = bare.tables.find(name);
        const long bareCount = other != bare.tables.end() ? other->second : 0;
        if (bareCount != count && name != "sqlite_sequence") {
            differ += (differ.empty() ? "" : ", ") + name + " " + std::to_string(bareCount) + "/"
                + std::to_string(count);
        }
    }
    return differ.empty() ? std::string("none") : differ;
}

// Connects one client per lane to the relay (bare or controller) and runs the waves.
Result runWaves(
    std::vector<std::unique_ptr<test::FakeTarget>>& targets, quint16 port, qint64 pid, bool controller, int waves)
{
    const int lanes = static_cast<int>(targets.size());
    std::vector<std::unique_ptr<QWebSocket>> clients;
    std::map<qint64, qint64> writtenAtNs;
    std::vector<double> latenciesMs;
    QElapsedTimer clock;
    clock.start();
    int receivedThisWave = 0;
    Result result;
    bool inWaves = false;
    for (int lane = 1; lane <= lanes; ++lane) {
        auto client = std::make_unique<QWebSocket>();
        QWebSocket* raw = client.get();
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [&, controller](const QString& text) {
            const qint64 now = clock.nsecsElapsed();
            if (inWaves) {
                ++result.frames;
            }
            Json frame;
            try {
                frame = Json::parse(text.toStdString());
            } catch (const std::exception&) {
                return;
            }
            if (controller && frame.value("type", std::string()) != "lane_shot") {
                return;
            }
            const qint64 shotTime = tarvex::bench::tabletShotTime(frame).value_or(0);
            const auto written = writtenAtNs.find(shotTime);
            if (written != writtenAtNs.end()) {
                result.shotFrames[shotTime] = text.toStdString();
                latenciesMs.push_back(static_cast<double>(now - written->second) / 1e6);
                ++receivedThisWave;
            }
        });
        raw->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        clients.push_back(std::move(client));
    }
    if (!test::waitUntil(
            [&] {
                return std::all_of(clients.begin(), clients.end(),
                    [](const auto& c) { return c->state() == QAbstractSocket::ConnectedState; });
            },
            60000)) {
        return {};
    }
    for (int lane = 1; lane <= lanes; ++lane) {
        QWebSocket& client = *clients[static_cast<std::size_t>(lane - 1)];
        if (controller) {
            client.sendTextMessage(QString::fromStdString(Json { { "type", "hello" }, { "role", "laneDisplay" },
                { "lane", lane }, { "tablet_id", QStringLiteral("bench-%1").arg(lane) }, { "resume_from_seq", 0 } }
                                                               .dump()));
        } else {
            client.sendTextMessage(QString::number(lane));
        }
    }
    test::spinFor(500);
    qint64 busyNs = 0;
    inWaves = true;
    const qint64 cpuBeforeNs = processCpuNs(pid);
    for (int wave = 0; wave < waves; ++wave) {
        receivedThisWave = 0;
        const qint64 start = clock.nsecsElapsed();
        for (int lane = 1; lane <= lanes; ++lane) {
            writtenAtNs[shotTs(lane, wave)] = clock.nsecsElapsed();
            targets[static_cast<std::size_t>(lane - 1)]->sendRaw(benchShotLine(lane, wave));
        }
        if (!test::waitUntil([&] { return receivedThisWave >= lanes; }, 30000)) {
            return result;
        }
        busyNs += clock.nsecsElapsed() - start;
    }
    const qint64 cpuNs = processCpuNs(pid) - cpuBeforeNs;
    inWaves = false;
    std::sort(latenciesMs.begin(), latenciesMs.end());
    result.shotsPerSecond = static_cast<double>(lanes) * waves / (static_cast<double>(busyNs) / 1e9);
    result.cpuUsPerShot = static_cast<double>(cpuNs) / 1e3 / (static_cast<double>(lanes) * waves);
    result.p50Ms = latenciesMs[latenciesMs.size() / 2];
    result.p99Ms = latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * 99 / 100)];
    result.complete = true;
    return result;
}

// Open descriptors of a process and its soft limit, from /proc.
std::pair<int, long> descriptorsOf(qint64 pid)
{
    const int open = static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
    long limit = -1;
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (limits.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : limits.readAll().split('\n')) {
            if (line.startsWith("Max open files")) {
                const QList<QByteArray> words = line.mid(14).simplified().split(' ');
                limit = words.isEmpty() ? -1 : words.first().toLong();
            }
        }
    }
    return { open, limit };
}

int runHalfOpenFlood(const QString& hostPath, int count, int seconds)
{
    raiseDescriptorLimit();
    test::TestHome home;
    auto target = std::make_unique<test::FakeTarget>();
    if (!target->listen(0, QStringLiteral("127.0.3.1"))) {
        return 1;
    }
    target->setIdentity(QStringLiteral("Lane 1"), QStringLiteral("AA:BB:CC:01:00:01"));
    target->setLockMode(test::FakeTarget::LockMode::grant);
    Child host;
    const QStringList args { QStringLiteral("--ws-port"), QStringLiteral("0"), QStringLiteral("--discovery-port"),
        QStringLiteral("0"), QStringLiteral("--db"), home.filePath(QStringLiteral("tarvex.db")), QStringLiteral("--target"),
        QStringLiteral("127.0.3.1:%1:1").arg(target->port()) };
    if (!host.start(hostPath, args) || host.ready != 1) {
        std::fprintf(stderr, "controller host did not start\n");
        return 1;
    }
    const quint16 port = host.port;
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    int closedByController = 0;
    const auto open = [&](std::unique_ptr<QTcpSocket>& slot, int index) {
        slot = std::make_unique<QTcpSocket>();
        slot->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
        if (index % 2 == 1) {
            QTcpSocket* raw = slot.get();
            QObject::connect(raw, &QTcpSocket::connected, raw, [raw] { raw->write("GET / HTTP/1.1\r\nHost: x\r\n"); });
        }
        slot->connectToHost(QHostAddress::LocalHost, port);
    };
    flood.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        open(flood[static_cast<std::size_t>(i)], i);
    }
    QElapsedTimer clock;
    clock.start();
    double slowestMs = 0;
    int tablets = 0;
    int missed = 0;
    int mostOpen = 0;
    long limit = -1;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        QWebSocket tablet;
        int snapshots = 0;
        QObject::connect(&tablet, &QWebSocket::textMessageReceived, &tablet, [&snapshots](const QString& text) {
            if (text.contains(QLatin1String("\"lane_snapshot\""))) {
                ++snapshots;
            }
        });
        QObject::connect(&tablet, &QWebSocket::connected, &tablet, [&tablet, tablets] {
            tablet.sendTextMessage(QString::fromStdString(Json { { "type", "hello" }, { "role", "laneDisplay" }, { "lane", 1 },
                { "tablet_id", QStringLiteral("bench-%1").arg(tablets).toStdString() }, { "resume_from_seq", 0 } }
                                                              .dump()));
        });
        QElapsedTimer wait;
        wait.start();
        tablet.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        const bool got = test::waitUntil([&] { return snapshots > 0; }, 5000);
        ++tablets;
        if (got) {
            slowestMs = std::max(slowestMs, static_cast<double>(wait.elapsed()));
        } else {
            ++missed;
        }
        tablet.close();
        const auto [openNow, limitNow] = descriptorsOf(host.process.processId());
        mostOpen = std::max(mostOpen, openNow);
        limit = limitNow;
        // Every connection the controller closed is opened again at once: the flood holds its size.
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<QTcpSocket>& slot = flood[static_cast<std::size_t>(i)];
            if (slot->state() == QAbstractSocket::UnconnectedState) {
                ++closedByController;
                open(slot, i);
            }
        }
        test::spinFor(static_cast<int>(std::max<qint64>(0, 2000 - wait.elapsed())));
    }
    std::printf("%-10s %8s %8s %14s %12s %12s %14s\n", "half-open", "seconds", "tablets", "slowest ms", "missed",
        "most fds", "closed by ctrl");
    std::printf("%-10d %8d %8d %14.0f %12d %6d/%-5ld %14d\n", count, seconds, tablets, slowestMs, missed, mostOpen, limit,
        closedByController);
    std::fflush(stdout);
    return missed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("bare-relay"), QStringLiteral("run as the reference relay") });
    parser.addOption({ QStringLiteral("target"), QStringLiteral("target"), QStringLiteral("host:port:lane") });
    parser.addOption({ QStringLiteral("store"), QStringLiteral("the reference relay stores each shot in this new database"),
        QStringLiteral("path"), QString() });
    parser.addOption({ QStringLiteral("lanes"), QStringLiteral("lane counts"), QStringLiteral("list"), QStringLiteral("8,80,256") });
    parser.addOption({ QStringLiteral("waves"), QStringLiteral("shots per lane"), QStringLiteral("n"), QStringLiteral("30") });
    parser.addOption({ QStringLiteral("host"), QStringLiteral("controller host"), QStringLiteral("path"), QString() });
    parser.addOption({ QStringLiteral("half-open"), QStringLiteral("connections that never finish a head"), QStringLiteral("n"), QString() });
    parser.addOption({ QStringLiteral("seconds"), QStringLiteral("length of the half-open flood"), QStringLiteral("s"), QStringLiteral("30") });
    parser.process(app);
    if (parser.isSet(QStringLiteral("bare-relay"))) {
        return runBareRelay(parser.values(QStringLiteral("target")), parser.value(QStringLiteral("store")));
    }
    QString hostPath = parser.value(QStringLiteral("host"));
    if (hostPath.isEmpty()) {
        hostPath = QString::fromLocal8Bit(qgetenv("TARVEX_CONTROLLER_HOST"));
    }
#ifdef TARVEX_CONTROLLER_HOST_PATH
    if (hostPath.isEmpty()) {
        hostPath = QStringLiteral(TARVEX_CONTROLLER_HOST_PATH);
    }
#endif
    if (parser.isSet(QStringLiteral("half-open"))) {
        return runHalfOpenFlood(hostPath, parser.value(QStringLiteral("half-open")).toInt(),
            parser.value(QStringLiteral("seconds")).toInt());
    }
    const int waves = parser.value(QStringLiteral("waves")).toInt();
    // The reference is the storing relay: it does the controller's work per shot (the same frames,
    // shot rows and journal rows, checked below), so its ratio is the one held to a bound. The relay
    // that only forwards is printed beside it, for what storing costs.
    std::printf("%-6s %12s %12s %7s %9s %9s %9s %9s %10s %9s %9s %7s | %12s %7s %9s %7s\n", "lanes",
        "ref shots/s", "ctrl shots/s", "ratio", "ref p50", "ref p99", "ctrl p50", "ctrl p99", "ctrl RSS",
        "ref CPU", "ctrl CPU", "ratio", "fwd shots/s", "ratio", "fwd CPU", "ratio");
    bool sameWork = true;
    for (const QString& count : parser.value(QStringLiteral("lanes")).split(QLatin1Char(','))) {
        const int lanes = count.toInt();
        test::TestHome home;
        std::vector<std::unique_ptr<test::FakeTarget>> targets;
        QStringList targetArgs;
        for (int lane = 1; lane <= lanes; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            const QString host = QStringLiteral("127.0.%1.%2").arg(3 + lane / 250).arg(1 + lane % 250);
            if (!target->listen(0, host)) {
                std::fprintf(stderr, "cannot listen on %s\n", qPrintable(host));
                return 1;
            }
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:01:%1:%2").arg(lane / 256, 2, 16, QLatin1Char('0')).arg(lane % 256, 2, 16, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            targetArgs << QStringLiteral("%1:%2:%3").arg(host).arg(target->port()).arg(lane);
            targets.push_back(std::move(target));
        }
        QStringList bareArgs { QStringLiteral("--bare-relay") };
        QStringList hostArgs { QStringLiteral("--ws-port"), QStringLiteral("0"), QStringLiteral("--discovery-port"),
            QStringLiteral("0"), QStringLiteral("--db"), home.filePath(QStringLiteral("tarvex.db")),
            QStringLiteral("--max-tablets"), QString::number(std::max(150, lanes)) };
        for (const QString& targetArg : targetArgs) {
            bareArgs << QStringLiteral("--target") << targetArg;
            hostArgs << QStringLiteral("--target") << targetArg;
        }
        Result bare;
        {
            Child relay;
            if (!relay.start(QCoreApplication::applicationFilePath(), bareArgs)) {
                std::fprintf(stderr, "bare relay did not start\n");
                return 1;
            }
            bare = runWaves(targets, relay.port, relay.process.processId(), false, waves);
        }
        // The same relay storing each shot first, as the controller does before a tablet sees it.
        Result stored;
        {
            Child relay;
            if (!relay.start(QCoreApplication::applicationFilePath(),
                    bareArgs + QStringList { QStringLiteral("--store"), home.filePath(QStringLiteral("bare.db")) })) {
                std::fprintf(stderr, "storing bare relay did not start\n");
                return 1;
            }
            stored = runWaves(targets, relay.port, relay.process.processId(), false, waves);
        }
        Result ctrl;
        {
            Child host;
            if (!host.start(hostPath, hostArgs) || host.ready != lanes) {
                std::fprintf(stderr, "controller host did not start (%d lanes)\n", host.ready);
                return 1;
            }
            ctrl = runWaves(targets, host.port, host.process.processId(), true, waves);
            ctrl.rssKb = host.rssKb();
        }
        if (!bare.complete || !stored.complete || !ctrl.complete) {
            std::fprintf(stderr, "%d lanes: a wave did not complete (bare %d, bare+db %d, controller %d)\n", lanes,
                bare.complete, stored.complete, ctrl.complete);
            return 1;
        }
        std::printf("%-6d %12.0f %12.0f %6.2fx %7.2fms %7.2fms %7.2fms %7.2fms %8ldKB %7.1fus %7.1fus %6.2fx "
                    "| %12.0f "
                    "%6.2fx %7.1fus %6.2fx\n",
            lanes, stored.shotsPerSecond, ctrl.shotsPerSecond, stored.shotsPerSecond / ctrl.shotsPerSecond,
            stored.p50Ms, stored.p99Ms, ctrl.p50Ms, ctrl.p99Ms, ctrl.rssKb, stored.cpuUsPerShot,
            ctrl.cpuUsPerShot, ctrl.cpuUsPerShot / stored.cpuUsPerShot, bare.shotsPerSecond,
            bare.shotsPerSecond / ctrl.shotsPerSecond, bare.cpuUsPerShot,
            ctrl.cpuUsPerShot / bare.cpuUsPerShot);
        // The same work, checked: what the tablets got and what each stored, the reference against the
        // controller. The tables set up before the shots (the lanes' players and events) differ; none
        // that the shots write may.
        const StoredRows refRows = storedRows(home.filePath(QStringLiteral("bare.db")));
        const StoredRows ctrlRows = storedRows(home.filePath(QStringLiteral("tarvex.db")));
        const bool sameFrames = stored.shotFrames == ctrl.shotFrames && bare.shotFrames == ctrl.shotFrames;
        const bool sameShots = refRows.shots == ctrlRows.shots && !ctrlRows.shots.empty();
        const bool sameJournal = refRows.journal == ctrlRows.journal;
        std::printf(
            "%-6d same work: frames a shot ref %.2f ctrl %.2f; lane_shot frames %s; shot rows %s (%zu); "
            "journal rows %s (%zu); setup tables that differ (ref/ctrl): %s\n",
            lanes, stored.frames / double(lanes * waves), ctrl.frames / double(lanes * waves),
            sameFrames ? "same" : "DIFFER", sameShots ? "same" : "DIFFER", ctrlRows.shots.size(),
            sameJournal ? "same" : "DIFFER", ctrlRows.journal.size(),
            tablesThatDiffer(refRows, ctrlRows).c_str());
        if (!sameFrames) {
            for (const auto& [time, text] : ctrl.shotFrames) {
                if (stored.shotFrames[time] != text) {
                    std::printf("  ctrl %s\n  ref  %s\n", text.c_str(), stored.shotFrames[time].c_str());
                    break;
                }
            }
        }
        for (std::size_t i = 0; !sameShots && i < std::min(refRows.shots.size(), ctrlRows.shots.size());
             ++i) {
            if (refRows.shots[i] != ctrlRows.shots[i]) {
                std::printf(
                    "  ctrl row %s\n  ref  row %s\n", ctrlRows.shots[i].c_str(), refRows.shots[i].c_str());
                break;
            }
        }
        sameWork = sameWork && sameFrames && sameShots && sameJournal && stored.frames == ctrl.frames;
        std::fflush(stdout);
    }
    if (!sameWork) {
        std::fprintf(stderr, "the reference did not do the controller's work: its ratio means nothing\n");
        return 1;
    }
    return 0;
}
