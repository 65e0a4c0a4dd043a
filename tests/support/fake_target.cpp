/*
 * Plays a target device on loopback: a TCP server that answers JSON commands line by line, and a
 * UDP pair that answers discovery requests. Bytes from a client are cut into lines in
 * onReadable(), and answer() offers each command to the lock, the black box and the firmware
 * upload before it falls back on the table of fixed replies in m_replies. Answers leave through
 * reply(), usually by way of the chunk queue in sendRaw(), and what a connected client was sent is
 * kept in m_delivered. Shots are pushed with sendShot(), which also feeds the black box record
 * while a competition is held.
 */
#include "tests/support/fake_target.h"

#include <QCryptographicHash>

#include "tests/support/loopback_udp.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <array>

namespace tarvex::test
{

FakeTarget::FakeTarget(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_replies.insert(QStringLiteral("ECHO"), defaultEchoReply());
    connect(m_server, &QTcpServer::newConnection, this, &FakeTarget::onNewConnection);
}

FakeTarget::~FakeTarget()
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        // The signals are cut first because abort() can emit disconnected at once, and its handler
        // would change m_partial and emit clientDisconnected from an object being destroyed.
        if (client) {
            client->disconnect(this);
            client->abort();
        }
    }
}

namespace
{

const QByteArray kDiscoveryRequest = QByteArrayLiteral("TX_DISCOVER_V2");
} // namespace

bool FakeTarget::listen(quint16 port, const QString& host)
{
    // The host is checked before anything is bound, so this server cannot be opened to other
    // machines.
    if (!isLoopbackHost(host) || !m_server->listen(QHostAddress(host), port)) {
        return false;
    }
    m_host = host;
    // Read back from the server because port 0 lets the system choose; refuseConnections() needs
    // the real number to listen there again.
    m_port = m_server->serverPort();
    return true;
}

bool FakeTarget::listenForDiscovery(quint16 port, const QString& host)
{
    // With no host given, the address of the TCP server is used, so listen() should come first in
    // that case. A second call fails and leaves the first pair of sockets in place.
    const QString from = host.isEmpty() ? m_host : host;
    if (m_discoveryListener != nullptr) {
        return false;
    }
    const auto [listener, sender] = bindLoopbackDiscovery(this, port, from);
    if (listener == nullptr) {
        return false;
    }
    m_host = from;
    m_discoveryListener = listener;
    m_discoverySender = sender;
    m_discoveryPort = listener->localPort();
    connect(listener, &QUdpSocket::readyRead, this, &FakeTarget::onDiscoveryDatagrams);
    return true;
}

void FakeTarget::setAnnounce(std::optional<QByteArray> datagram)
{
    // An empty optional is a setting of its own: it makes announceDatagram() return nothing and
    // discovery requests go unanswered. If this is not called, the datagram is built from the
    // current state.
    m_announce = std::move(datagram);
    m_announceSet = true;
}

QByteArray FakeTarget::announceDatagram() const
{
    if (m_announceSet) {
        return m_announce.value_or(QByteArray());
    }
    // The name is taken from the ECHO reply, so a target renamed by setIdentity() announces the
    // same name that it gives over TCP. Port 10901 stands in while the TCP server has not been
    // opened.
    const auto echo = m_replies.constFind(QStringLiteral("ECHO"));
    const QString name = echo != m_replies.constEnd() && echo->contains("NAME") && (*echo)["NAME"].is_string()
        ? QString::fromStdString((*echo)["NAME"].get<std::string>())
        : QStringLiteral("TX-FAKE-01");
    return announce(name, m_host, QStringLiteral("0.0.0.0"), m_port != 0 ? m_port : 10901,
        QStringLiteral("V2.5.1"), 0, QStringLiteral("GREEN"), QStringLiteral("RED"));
}

QByteArray FakeTarget::announce(const QString& name, const QString& staIp, const QString& ethIp, int port,
    const QString& version, qint64 totalShots, const QString& wifiState, const QString& lanState,
    bool withPrefix)
{
    // The order of the fields is the format, since they carry no names. Nothing is escaped, so a
    // name must hold no comma if the later fields are to keep their positions.
    const QStringList fields { name, staIp, ethIp, QString::number(port), version,
        QString::number(totalShots), wifiState, lanState };
    QByteArray datagram = withPrefix ? QByteArrayLiteral("TARVEX_ANNOUNCE:") : QByteArray();
    datagram.append(fields.join(QLatin1Char(',')).toUtf8());
    return datagram;
}

int FakeTarget::discoveryRequestCount() const
{
    return static_cast<int>(m_datagrams.count(kDiscoveryRequest));
}

void FakeTarget::sendDatagram(const QByteArray& datagram, const QString& toHost, quint16 toPort)
{
    // Does nothing before listenForDiscovery() has succeeded or when the destination is not
    // loopback.
    if (m_discoverySender != nullptr && isLoopbackHost(toHost)) {
        m_discoverySender->writeDatagram(datagram, QHostAddress(toHost), toPort);
    }
}

void FakeTarget::onDiscoveryDatagrams()
{
    // Drains the socket, since one readyRead can stand for several datagrams.
    while (m_discoveryListener->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_discoveryListener->receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        m_datagrams.append(datagram.data());
        Q_EMIT datagramReceived(datagram.data());
        // Built after the signal, so a directly connected slot can still change the announcement
        // for this very request.
        const QByteArray reply = announceDatagram();
        // Other datagrams are recorded but get no answer. The reply leaves from the sender socket,
        // not the listener, and goes to the address and port the request came from.
        if (datagram.data() == kDiscoveryRequest && !m_silent && !reply.isEmpty()
            && isLoopbackHost(datagram.senderAddress().toString())) {
            m_discoverySender->writeDatagram(reply, datagram.senderAddress(), datagram.senderPort());
        }
    }
}

void FakeTarget::clearReceived()
{
    // Unfinished lines in m_partial, the datagrams and the delivered bytes are kept.
    m_lines.clear();
    m_data.clear();
}

bool FakeTarget::hasClient() const
{
    for (const QPointer<QTcpSocket>& client : m_clients) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            return true;
        }
    }
    return false;
}

Json FakeTarget::defaultEchoReply()
{
    return Json { { "ECHO", 1 }, { "NAME", "TX-FAKE-01" }, { "MODEL", 1 }, { "TX_VERSION", 251 },
        { "SN", "FAKE0001" }, { "MAC", "AA:BB:CC:00:00:01" } };
}

void FakeTarget::setEchoReply(std::optional<Json> reply)
{
    setReply(QStringLiteral("ECHO"), std::move(reply));
}

void FakeTarget::setReply(const QString& commandKey, std::optional<Json> reply)
{
    // An entry also takes the place of the built-in answer to a black box or OTA command of that
    // key. The lock commands are the exception while a lock mode is on, as answerLock() runs
    // before the table is read.
    if (reply) {
        m_replies.insert(commandKey, *reply);
    } else {
        m_replies.remove(commandKey);
    }
}

Json FakeTarget::shotReport(double x, double y, const Json& extra)
{
    Json report = Json::object();
    report["x"] = x;
    report["y"] = y;
    // Copied last, so an "x" or "y" in extra overrides the coordinates given.
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            report[it.key()] = it.value();
        }
    }
    return report;
}

void FakeTarget::sendShot(double x, double y, const Json& extra)
{
    const Json report = shotReport(x, y, extra);
    // Recorded without asking whether a client is connected, so a shot missed on the line can
    // still be fetched with COMP_SHOTS. Once COMP_END has archived the competition, shots are sent
    // but no longer recorded.
    if (m_blackBox && m_heldCompetition && !m_archived) {
        const Json ts = report.value("ts", Json());
        recordBlackBoxShot(
            x, y, ts.is_number_integer() ? std::optional<qint64>(ts.get<qint64>()) : std::nullopt);
    }
    sendJson(report);
}

void FakeTarget::setSetCompAnswer(SetCompAnswer answer, const QString& error)
{
    m_setCompAnswer = answer;
    m_setCompError = error;
}

void FakeTarget::setCommandDelay(const QString& command, int delayMs)
{
    // A negative delay withholds the answer altogether, though the command still takes effect. It
    // applies to the black box commands, whose answers pass through replyBlackBoxAll().
    m_commandDelays.insert(command, delayMs);
}

void FakeTarget::recordBlackBoxShot(double x, double y, std::optional<qint64> ts)
{
    BlackBoxShot shot;
    // The phase at the moment of recording decides, and any phase other than SIGHTER makes it a
    // match shot.
    shot.sighter = m_compPhase == QStringLiteral("SIGHTER");
    // One running number over the whole competition, sighters and match shots alike.
    shot.number = static_cast<int>(m_blackBoxShots.size()) + 1;
    shot.x = x;
    shot.y = y;
    shot.ts = ts.value_or(QDateTime::currentMSecsSinceEpoch());
    m_blackBoxShots.append(shot);
}

int FakeTarget::blackBoxMatchCount() const
{
    return static_cast<int>(std::count_if(
        m_blackBoxShots.begin(), m_blackBoxShots.end(), [](const BlackBoxShot& s) { return !s.sighter; }));
}

QList<int> FakeTarget::blackBoxStoredNumbers() const
{
    QList<int> numbers;
    int match = 0;
    int sight = 0;
    // Each kind has its own count here, unlike BlackBoxShot::number, and sighters are negative:
    // two sighters, a match shot, a sighter and a match shot give -1, -2, 1, -3, 2.
    for (const BlackBoxShot& shot : m_blackBoxShots) {
        numbers.append(shot.sighter ? -(++sight) : ++match);
    }
    return numbers;
}

int FakeTarget::blackBoxSightCount() const
{
    return static_cast<int>(m_blackBoxShots.size()) - blackBoxMatchCount();
}

QList<Json> FakeTarget::receivedCommands(const QString& key) const
{
    QList<Json> out;
    for (const QString& line : m_lines) {
        // Lines that are not JSON, such as relayed ones starting with '>', parse to a discarded
        // value and are passed over.
        const Json command = Json::parse(line.toStdString(), nullptr, false);
        if (command.is_object() && command.contains(key.toStdString())) {
            out.append(command);
        }
    }
    return out;
}

Json FakeTarget::csRecord(const BlackBoxShot& shot) const
{
    return Json { { "CS",
        Json { { "N", shot.number }, { "X", shot.x }, { "Y", shot.y }, { "SI", shot.sighter ? 1 : 0 },
            { "TS", shot.ts } } } };
}

void FakeTarget::replyBlackBox(const QString& command, const Json& value)
{
    replyBlackBoxAll(command, QList<Json> { value });
}

void FakeTarget::replyBlackBoxAll(const QString& command, const QList<Json>& values)
{
    const int delay = m_commandDelays.value(command, 0);
    // The caller has already changed its state by now, so this acts like an answer lost on the
    // way.
    if (delay < 0) {
        return;
    }
    // With no delay and nothing to space out, the answers go out within the call; otherwise a
    // timer sends them, even if just one is late.
    if (delay == 0 && (m_recordGapMs <= 0 || values.size() < 2)) {
        for (const Json& value : values) {
            reply(value);
        }
        return;
    }
    replyPaced(values, 0, delay);
}

void FakeTarget::replyPaced(const QList<Json>& values, qsizetype next, int waitMs)
{
    // The timer belongs to this object and dies with it, and the values are captured by copy as
    // the caller's list is gone by then. With a wait of 100 ms and a gap of 20 ms, three values
    // leave at 100, 120 and 140 ms; without a gap all leave at 100. The list must hold at least
    // one value.
    QTimer::singleShot(waitMs, this, [this, values, next] {
        if (m_recordGapMs <= 0) {
            for (qsizetype i = next; i < values.size(); ++i) {
                reply(values[i]);
            }
            return;
        }
        reply(values[next]);
        if (next + 1 < values.size()) {
            replyPaced(values, next + 1, m_recordGapMs);
        }
    });
}

bool FakeTarget::answerBlackBox(const Json& command)
{
    static const std::array<const char*, 10> kCommands { "SET_COMP", "COMP_PHASE", "COMP_CHECK", "COMP_SHOTS",
        "COMP_END", "COMP_CLEAR", "COMP_RESTORE_START", "COMP_RESTORE_END", "PAPER_TIME", "CR" };
    QString name;
    // The first name in the list that the command contains decides, so its order matters for a
    // command with several of these keys. From here on, true means the command was dealt with,
    // even when no answer was sent.
    for (const char* known : kCommands) {
        if (command.contains(known)) {
            name = QString::fromLatin1(known);
            break;
        }
    }
    if (name.isEmpty()) {
        return false;
    }
    if (name == QStringLiteral("CR")) {
        // Records count only between COMP_RESTORE_START and COMP_RESTORE_END and get no answer of
        // their own; a lost one shows in the total at the end.
        if (m_restoreStart) {
            m_restored.append(RestoredShot { command["CR"], QDateTime::currentMSecsSinceEpoch() });
        }
        return true;
    }
    // A fixed reply skips the state change as well: with one set for SET_COMP, no competition is
    // held and later shots are not recorded.
    const auto set = m_replies.constFind(name);
    if (set != m_replies.constEnd()) {
        replyBlackBox(name, *set);
        return true;
    }
    const std::string ack = name.toStdString();
    if (name == QStringLiteral("SET_COMP")) {
        // A refusal leaves the held competition and its shots as they were.
        if (m_setCompAnswer != SetCompAnswer::accept) {
            Json refusal { { "ACK", ack }, { "OK", false } };
            if (m_setCompAnswer == SetCompAnswer::refuseWithError) {
                refusal["ERROR"] = m_setCompError;
            }
            replyBlackBox(name, refusal);
            return true;
        }
        Json answer { { "ACK", ack }, { "OK", true } };
        // The same COMP_ID as the one held, not yet archived, resumes: shots and phase stay, and
        // after two sighters and three match shots the answer carries MATCH 3 and SIGHT 2. Any
        // other case starts an empty record in the sighter phase.
        if (m_heldCompetition && command.contains("COMP_ID")
            && (*m_heldCompetition)["COMP_ID"] == command.at("COMP_ID") && !m_archived) {
            answer["RESUMED"] = true;
            answer["MATCH"] = blackBoxMatchCount();
            answer["SIGHT"] = blackBoxSightCount();
        } else {
            m_blackBoxShots.clear();
            m_archived = false;
            m_compPhase = QStringLiteral("SIGHTER");
        }
        // Stored after the comparison above, which needs the previous command. On a resume the
        // newer command replaces the older one too.
        m_heldCompetition = command;
        replyBlackBox(name, answer);
    } else if (name == QStringLiteral("COMP_PHASE")) {
        const Json phase = command["COMP_PHASE"];
        if (phase.is_string()) {
            m_compPhase = QString::fromStdString(phase.get<std::string>());
        }
        replyBlackBox(name, Json { { "ACK", ack }, { "OK", true } });
    } else if (name == QStringLiteral("PAPER_TIME")) {
        replyBlackBox(name, Json { { "ACK", ack }, { "OK", true } });
    } else if (name == QStringLiteral("COMP_CHECK")) {
        const int appMatch = command.value("MATCH", 0);
        const int appSight = command.value("SIGHT", 0);
        const int match = blackBoxMatchCount();
        const int sight = blackBoxSightCount();
        // Both counts have to agree: 3 match and 2 sighters against 2 and 3 is not in sync, though
        // the sums are equal. A count missing from the command is taken as 0.
        replyBlackBox(name,
            Json { { "ACK", ack }, { "SYNCED", appMatch == match && appSight == sight }, { "ESP_MATCH", match },
                { "ESP_SIGHT", sight } });
    } else if (name == QStringLiteral("COMP_SHOTS")) {
        // Every record numbered FROM on; the count first, the records after it.
        const int from = command.value("FROM", 1);
        QList<Json> out;
        for (const BlackBoxShot& shot : std::as_const(m_blackBoxShots)) {
            if (shot.number >= from) {
                out.append(csRecord(shot));
            }
        }
        // Put in front once the records are collected, because SENT needs their number. With five
        // shots and FROM 4, the answer is SENT 2 followed by records 4 and 5.
        out.prepend(Json { { "ACK", ack }, { "SENT", static_cast<int>(out.size()) } });
        replyBlackBoxAll(name, out);
    } else if (name == QStringLiteral("COMP_END")) {
        // The shots are kept and can still be fetched, but the same COMP_ID in a later SET_COMP
        // now starts afresh instead of resuming.
        m_archived = true;
        replyBlackBox(name,
            Json { { "ACK", ack }, { "OK", true }, { "MATCH", blackBoxMatchCount() },
                { "SIGHT", blackBoxSightCount() } });
    } else if (name == QStringLiteral("COMP_CLEAR")) {
        m_blackBoxShots.clear();
        m_heldCompetition.reset();
        m_archived = false;
        m_compPhase = QStringLiteral("SIGHTER");
        replyBlackBox(name, Json { { "ACK", ack }, { "OK", true } });
    } else if (name == QStringLiteral("COMP_RESTORE_START")) {
        // The command is kept for its TOTAL, and its presence is what lets CR records in. Records
        // of an earlier attempt are dropped.
        m_restoreStart = command;
        m_restored.clear();
        replyBlackBox(name, Json { { "ACK", ack }, { "READY", true } });
    } else if (name == QStringLiteral("COMP_RESTORE_END")) {
        const int total = m_restoreStart ? m_restoreStart->value("TOTAL", 0) : 0;
        const int received = static_cast<int>(m_restored.size());
        // Closes the transfer whatever the result, so another attempt has to begin with
        // COMP_RESTORE_START. With TOTAL 5 and four records received, the answer is OK false with
        // RECEIVED 4, and the target's own shots stay untouched.
        m_restoreStart.reset();
        if (received == total) {
            // The restored record becomes this target's own.
            m_blackBoxShots.clear();
            for (const RestoredShot& restored : std::as_const(m_restored)) {
                BlackBoxShot shot;
                shot.sighter = restored.record.value("SI", 0) == 1;
                // Numbered anew in order of arrival; a number inside the record is not used.
                shot.number = static_cast<int>(m_blackBoxShots.size()) + 1;
                shot.x = restored.record.value("X", 0.0);
                shot.y = restored.record.value("Y", 0.0);
                shot.ts = restored.record.value("TS", qint64 { 0 });
                m_blackBoxShots.append(shot);
            }
            replyBlackBox(name, Json { { "ACK", ack }, { "OK", true } });
        } else {
            replyBlackBox(name, Json { { "ACK", ack }, { "OK", false }, { "RECEIVED", received } });
        }
    }
    return true;
}

void FakeTarget::sendJson(const Json& value)
{
    QByteArray bytes = QByteArray::fromStdString(value.dump());
    // The newline ends the message. A line break inside a string is escaped by dump(), so it
    // cannot split the message.
    bytes.append('\n');
    sendRaw(bytes);
}

void FakeTarget::sendRaw(const QByteArray& bytes, const QList<int>& chunkSizes, int gapMs)
{
    // One gap serves the whole queue, so a later call also changes the pace of chunks still
    // waiting.
    m_gapMs = gapMs;
    // Taken before anything is appended: chunks already waiting mean a timer is running that will
    // reach the new ones, and a second writer would upset the spacing.
    const bool idle = m_pendingChunks.isEmpty();
    qsizetype offset = 0;
    // Ten bytes with sizes 3 and 4 are queued as 3, 4 and the remaining 3. Without sizes all bytes
    // form one chunk; a size of 0 queues an empty chunk, which acts as an extra gap. Sizes must
    // not be negative.
    for (int size : chunkSizes) {
        if (offset >= bytes.size()) {
            break;
        }
        m_pendingChunks.append(bytes.mid(offset, size));
        offset += size;
    }
    if (offset < bytes.size()) {
        m_pendingChunks.append(bytes.mid(offset));
    }
    if (idle) {
        writeNextChunk();
    }
}

void FakeTarget::writeNextChunk()
{
    // closeClient() can empty the queue while the timer is still running.
    if (m_pendingChunks.isEmpty()) {
        return;
    }
    writeToClients(m_pendingChunks.takeFirst());
    if (!m_pendingChunks.isEmpty()) {
        QTimer::singleShot(m_gapMs, this, [this] { writeNextChunk(); });
    }
}

void FakeTarget::writeToClients(const QByteArray& bytes)
{
    bool delivered = false;
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes);
            // Pushes the chunk to the system now, so that it is not merged with the next one in
            // the socket's own buffer.
            client->flush();
            delivered = true;
        }
    }
    // Stored once however many clients got it, and not at all when none was connected.
    if (delivered) {
        m_delivered.append(bytes);
    }
}

QList<Json> FakeTarget::deliveredShotReports() const
{
    QList<Json> reports;
    // Joined before splitting, because a report may have been written in several chunks. Other
    // messages and the empty piece after the last newline are filtered out below.
    const QList<QByteArray> lines = m_delivered.join().split('\n');
    for (const QByteArray& line : lines) {
        const Json value = Json::parse(line.toStdString(), nullptr, false);
        if (value.is_object() && value.contains("x") && value.contains("y")) {
            reports.append(value);
        }
    }
    return reports;
}

void FakeTarget::closeClient()
{
    // What has not been written yet is dropped, so a message can end in the middle when the
    // connection closes.
    m_pendingChunks.clear();
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client) {
            client->disconnectFromHost();
        }
    }
}

bool FakeTarget::closeNewestClient()
{
    // Clients are appended as they connect, so the search from the back meets the newest first;
    // those already closing are passed over.
    for (auto it = m_clients.crbegin(); it != m_clients.crend(); ++it) {
        if (*it && (*it)->state() == QAbstractSocket::ConnectedState) {
            (*it)->disconnectFromHost();
            return true;
        }
    }
    return false;
}

void FakeTarget::refuseConnections(bool refuse)
{
    // Closing the server stops new connections but leaves existing clients connected. Listening
    // again uses the saved host and port, so a client can reconnect to the address it knows.
    if (refuse) {
        m_server->close();
    } else if (!m_server->isListening()) {
        m_server->listen(QHostAddress(m_host), m_port);
    }
}

void FakeTarget::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Turns off the system's gathering of small writes, which could join chunks meant to
        // arrive apart.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (m_readingPaused) {
            // Qt then takes in one byte at most and the rest waits in the system's buffers, so the
            // peer's writes eventually stall as they would with a busy device.
            socket->setReadBufferSize(1);
        }
        ++m_connectionCount;
        if (m_closeAtOnce) {
            ++m_closedAtOnceCount;
            // Connected before the call below, which can emit disconnected at once. Such a socket
            // is counted but does not join m_clients, and nothing it sends is read.
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                socket->deleteLater();
            }
            Q_EMIT clientConnected();
            continue;
        }
        // Entries turn null when their sockets are deleted and are cleared here. The disconnect
        // handler leaves the list alone, since it can run while a loop over m_clients is writing.
        m_clients.removeIf([](const QPointer<QTcpSocket>& client) { return client.isNull(); });
        m_clients.append(socket);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            m_partial.remove(socket);
            socket->deleteLater();
            Q_EMIT clientDisconnected();
        });
        Q_EMIT clientConnected();
    }
}

void FakeTarget::setLockMode(LockMode mode)
{
    m_lockMode = mode;
    // A new mode starts unlocked, even if the lock was granted before.
    m_locked = false;
}

void FakeTarget::setIdentity(const QString& name, const QString& mac)
{
    // The other fields of the reply are kept. If the ECHO reply had been removed, this brings it
    // back from the default.
    Json echo = m_replies.value(QStringLiteral("ECHO"), defaultEchoReply());
    echo["NAME"] = name.toStdString();
    echo["MAC"] = mac.toStdString();
    m_replies.insert(QStringLiteral("ECHO"), echo);
}

void FakeTarget::pauseReading(bool paused)
{
    // Set before the loop, as onReadable() returns at once while it is true.
    m_readingPaused = paused;
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client) {
            client->setReadBufferSize(paused ? 1 : 0);
            if (!paused) {
                // Bytes that arrived during the pause have already been signalled and may bring no
                // further readyRead, so they are read here.
                onReadable(client);
            }
        }
    }
}

bool FakeTarget::answerLock(const Json& command)
{
    if (m_lockMode == LockMode::none) {
        return false;
    }
    if (command.contains("CTRL_LOCK")) {
        const bool granted = m_lockMode == LockMode::grant;
        // A repeated request keeps the lock, and a refused one does not clear it.
        m_locked = m_locked || granted;
        reply(Json { { "ACK", "CTRL_LOCK" }, { "OK", granted } });
        return true;
    }
    if (command.contains("CTRL_STATUS")) {
        Json status { { "ACK", "CTRL_STATUS" } };
        if (m_lockMode == LockMode::grant) {
            status["CTRL_LOCKED"] = m_locked;
            status["CTRL_GRACE"] = false;
        } else {
            // In the refusing modes the lock is reported as held by someone else, whatever
            // m_locked says.
            status["CTRL_LOCKED"] = true;
            status["CTRL_GRACE"] = m_lockMode == LockMode::refuseWithGrace ? Json("true") : Json(false);
        }
        reply(status);
        return true;
    }
    if (command.contains("CTRL_UNLOCK")) {
        if (m_lockMode == LockMode::refuseWithGrace) {
            // The stale owner's lock is released; the next CTRL_LOCK is granted.
            m_lockMode = LockMode::grant;
        }
        // Cleared in every lock mode, and the answer is the same whether or not a lock was held.
        m_locked = false;
        reply(Json { { "ACK", "CTRL_UNLOCK" } });
        return true;
    }
    return false;
}

void FakeTarget::onReadable(QTcpSocket* socket)
{
    if (m_readingPaused) {
        return;
    }
    const QByteArray bytes = socket->readAll();
    m_data.append(bytes);
    // Each socket has its own buffer, so half a line from one client is not completed with bytes
    // from another.
    std::shared_ptr<QByteArray>& slot = m_partial[socket];
    if (!slot) {
        slot = std::make_shared<QByteArray>();
    }
    // Held here while the lines are answered: an answer whose write fails closes the socket at once,
    // and its disconnect drops the socket's entry from the map.
    const std::shared_ptr<QByteArray> partial = slot;
    partial->append(bytes);
    qsizetype newline = 0;
    // One read may bring several lines or part of one: after {"A":1}, a newline and {"B" the first
    // is answered and the rest waits for more bytes.
    while ((newline = partial->indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partial->left(newline));
        // Taken out before the line is handled, so that a nested call on this socket cannot handle
        // it twice.
        partial->remove(0, newline + 1);
        m_lines.append(line);
        // Emitted ahead of the answer, so a directly connected slot can still change the reply to
        // this line.
        Q_EMIT lineReceived(line);
        if (m_relayMode && line.startsWith(QLatin1Char('>'))) {
            passOn(line, socket);
        } else {
            answer(line, socket);
        }
    }
}

void FakeTarget::passOn(const QString& line, QTcpSocket* from)
{
    m_relayed.append(line);
    const QByteArray bytes = line.toUtf8() + '\n';
    // Written directly, past the chunk queue and m_delivered, and not returned to the client it
    // came from.
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client && client != from && client->state() == QAbstractSocket::ConnectedState) {
            client->write(bytes);
            client->flush();
        }
    }
}

void FakeTarget::reply(const Json& value)
{
    // Outside relay mode an answer goes to every connected client. In relay mode just the client
    // that asked gets it; for a delayed answer, that is whoever sent the latest command by the
    // time the timer fires.
    if (!m_relayMode || !m_asking) {
        sendJson(value);
        return;
    }
    QByteArray bytes = QByteArray::fromStdString(value.dump());
    bytes.append('\n');
    if (m_asking->state() == QAbstractSocket::ConnectedState) {
        m_asking->write(bytes);
        m_asking->flush();
        m_delivered.append(bytes);
    }
}

void FakeTarget::answer(const QString& line, QTcpSocket* from)
{
    // Noted even for a line that gets no answer, since reply() has no other way to know whom to
    // address.
    m_asking = from;
    if (m_silent) {
        return;
    }
    const Json command = Json::parse(line.toStdString(), nullptr, false);
    if (!command.is_object()) {
        return;
    }
    // The order sets the precedence: the lock, then the black box and OTA if switched on, then the
    // table. A handler that returns true ends the search.
    if (answerLock(command)) {
        return;
    }
    if (m_blackBox && answerBlackBox(command)) {
        return;
    }
    if (m_ota && answerOta(command)) {
        return;
    }
    // At most one reply per line: the first key with an entry in the table wins and the remaining
    // keys are ignored.
    for (auto it = command.begin(); it != command.end(); ++it) {
        const auto found = m_replies.constFind(QString::fromStdString(it.key()));
        if (found != m_replies.constEnd()) {
            reply(*found);
            return;
        }
    }
}

bool FakeTarget::answerOta(const Json& command)
{
    static const char* const keys[] = { "OTA_ABORT", "OTA_START", "OTA_CHUNK", "OTA_RESUME", "OTA_END" };
    const char* key = nullptr;
    for (const char* candidate : keys) {
        if (command.contains(candidate)) {
            key = candidate;
            break;
        }
    }
    // A fixed reply for this command takes precedence: returning false lets answer() find it in
    // the table, and the upload state does not change.
    if (key == nullptr || m_replies.contains(QString::fromLatin1(key))) {
        return false;
    }
    const QString name = QString::fromLatin1(key);
    if (name == QLatin1String("OTA_ABORT")) {
        m_otaImage.clear();
        // -1 means that no chunk has been stored, which makes 0 the next index expected.
        m_otaLastChunk = -1;
        reply(Json { { "OTA_ABORTED", 1 } });
    } else if (name == QLatin1String("OTA_START")) {
        m_otaImage.clear();
        m_otaLastChunk = -1;
        m_otaSize = command.value("SIZE", qint64(0));
        m_otaChecksum = QString::fromStdString(command.value("CHECKSUM", std::string()));
        // Adding 4095 rounds the division up: a SIZE of 10000 gives 14095 / 4096 = 3 chunks, while
        // 8192 gives exactly 2.
        reply(Json { { "OTA_READY", 1 }, { "CHUNK_SIZE", 4096 }, { "CHUNKS_EXPECTED", (m_otaSize + 4095) / 4096 } });
    } else if (name == QLatin1String("OTA_CHUNK")) {
        const int index = command["OTA_CHUNK"].is_number_integer() ? command["OTA_CHUNK"].get<int>() : -1;
        // A stalled upload swallows chunks without storing or acknowledging them, so LAST_CHUNK
        // stays where it was.
        if (m_otaStalled) {
            return true;
        }
        // Each arrival uses up one drop, so with 2 set for an index the third attempt gets
        // through. Drops are spent before a refusal for the same index is used.
        if (m_otaDrops.value(index) > 0) {
            m_otaDrops[index] -= 1;
            return true;
        }
        // Removing the entry makes the refusal happen once; the same chunk is accepted when sent
        // again.
        if (m_otaRefusals.remove(index)) {
            reply(Json { { "OTA_ERROR", "CHUNK_CRC" } });
            return true;
        }
        // Just the chunk that follows the last one is added. With chunk 2 stored, 3 extends the
        // image, while another 2 is acknowledged but not added, so a repeat after a lost
        // acknowledgement does no harm.
        if (index == m_otaLastChunk + 1 && command.contains("DATA") && command["DATA"].is_string()) {
            m_otaImage += QByteArray::fromBase64(QByteArray::fromStdString(command["DATA"].get<std::string>()));
            m_otaLastChunk = index;
        }
        reply(Json { { "OTA_ACK", index } });
    } else if (name == QLatin1String("OTA_RESUME")) {
        if (!m_otaStalled) {
            reply(Json { { "OTA_RESUMABLE", true }, { "LAST_CHUNK", m_otaLastChunk } });
        }
    } else {
        // The hash covers the bytes actually collected, so a missing chunk shows as a mismatch
        // with the CHECKSUM from OTA_START. Letter case in the hex digits does not matter.
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(m_otaImage, QCryptographicHash::Md5).toHex());
        reply(Json { { "OTA_COMPLETE", 1 }, { "CHECKSUM_OK", digest.compare(m_otaChecksum, Qt::CaseInsensitive) == 0 },
            { "RECEIVED", digest.toStdString() } });
    }
    return true;
}

} // namespace tarvex::test

#include "moc_fake_target.cpp"
