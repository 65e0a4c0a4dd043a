/*
 * Carries a complete monitor page, markup, styles and script, as one constant text and hands it
 * out as bytes. All live data reaches the browser later, over a WebSocket that the script opens
 * itself: it introduces itself with a hello message in the operations role, then redraws from each
 * ops_update it receives. A closed socket leads to a new attempt after two seconds, and this
 * repeats for as long as the page is open. The C++ side keeps no state apart from the single byte
 * array built from the constant.
 */
#include "range/display_link/ops_page.h"

namespace tarvex::range
{

namespace
{

// Each ops_update redraws everything, so a message must carry the full state: a missing number
// shows as 0 and a missing list as empty. Texts go in through textContent, so markup in them
// appears as plain characters. Severities become class names or labels only if listed; unknown
// ones turn into warning for alerts and info for events. Health cards are green when all are
// connected, orange from half upwards and red below: 3 of 5 is orange (6 >= 5), 2 of 5 is red (4 <
// 5), and a total of 0 has no colour. Events are sorted newest first and cut to 200.
constexpr char kOpsPage[] = R"OPSPAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tarvex — Operations Monitor</title>
<style>
body { margin: 0; font-family: sans-serif; background: #101418; color: #e8ecef; }
header { display: flex; align-items: center; gap: 12px; padding: 12px 20px; background: #182028; }
h1 { font-size: 20px; margin: 0; flex: 1; }
h2 { font-size: 16px; margin: 20px 0 8px; }
#dot { width: 12px; height: 12px; border-radius: 50%; background: #d33; }
#dot.connected { background: #2b4; }
#dot.reconnecting { background: #e9a020; animation: pulse 1s infinite; }
@keyframes pulse { 50% { opacity: 0.3; } }
main { padding: 0 20px 20px; }
#waiting { padding: 60px; text-align: center; }
.spinner { width: 32px; height: 32px; margin: 0 auto 16px; border: 4px solid #345; border-top-color: #8ac;
  border-radius: 50%; animation: spin 1s linear infinite; }
@keyframes spin { to { transform: rotate(360deg); } }
.cards { display: flex; flex-wrap: wrap; gap: 12px; margin-top: 16px; }
.card { background: #1c252e; border-radius: 8px; padding: 12px 16px; min-width: 160px; border-left: 4px solid transparent; }
.card.green { border-color: #2b4; } .card.orange { border-color: #e90; } .card.red { border-color: #d33; }
.card .value { font-size: 24px; font-weight: bold; }
.card .value.warning { color: #e90; } .card .value.error { color: #f55; }
.card .detail { font-size: 12px; color: #9ab; }
.item { padding: 6px 8px; border-bottom: 1px solid #223; font-size: 14px; }
.sev { font-weight: bold; margin-right: 8px; }
.sevdot { display: inline-block; width: 8px; height: 8px; border-radius: 50%; margin: 0 8px; background: #59f; }
.sevdot.warning { background: #e90; } .sevdot.critical, .sevdot.error { background: #f44; } .sevdot.success { background: #2b4; }
.empty { color: #789; font-style: italic; padding: 6px 8px; }
</style>
</head>
<body>
<header><span id="dot"></span><h1>Tarvex — Operations Monitor</h1><span id="status">Connecting...</span></header>
<div id="waiting"><div class="spinner"></div>Connecting to Range Controller...</div>
<main id="content" hidden>
<div class="cards" id="health"></div>
<div class="cards" id="stats"></div>
<h2>Active Alerts</h2><div id="alerts"></div>
<div id="recurringSection" hidden><h2>Recurring Issues (Cross-Relay)</h2><div id="recurring"></div></div>
<h2>Event Log</h2><div id="events"></div>
</main>
<script>
(function () {
  var socket = null, reconnectTimer = null, pingTimer = null;
  function el(tag, cls, text) {
    var node = document.createElement(tag);
    if (cls) node.className = cls;
    if (text !== undefined) node.textContent = String(text);
    return node;
  }
  function num(value) { return typeof value === 'number' && isFinite(value) ? value : 0; }
  function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }
  function setStatus(state, text) {
    document.getElementById('dot').className = state;
    document.getElementById('status').textContent = text;
  }
  function healthCard(title, connected, total) {
    var card = el('div', 'card');
    if (total > 0) card.className += connected === total ? ' green' : (connected * 2 >= total ? ' orange' : ' red');
    card.appendChild(el('div', 'detail', title));
    card.appendChild(el('div', 'value', connected + ' / ' + total));
    card.appendChild(el('div', 'detail', total === 0 ? 'No devices'
      : (connected === total ? 'All connected' : (total - connected) + ' offline')));
    return card;
  }
  function statCard(title, value, level) {
    var card = el('div', 'card');
    card.appendChild(el('div', 'detail', title));
    card.appendChild(el('div', 'value' + (level ? ' ' + level : ''), value));
    return card;
  }
  function pad(n) { return (n < 10 ? '0' : '') + n; }
  function timeText(ts) {
    if (!ts) return '';
    var d = new Date(ts);
    return pad(d.getHours()) + ':' + pad(d.getMinutes()) + ':' + pad(d.getSeconds());
  }
  function hasLane(item) { return item.lane !== null && item.lane !== undefined; }
  function draw(message) {
    var s = message.summary && typeof message.summary === 'object' ? message.summary : {};
    var health = document.getElementById('health'); clear(health);
    health.appendChild(healthCard('ESP32 Targets', num(s.esp32Connected), num(s.esp32Total)));
    health.appendChild(healthCard('Lane Displays', num(s.displayConnected), num(s.displayTotal)));
    health.appendChild(healthCard('TV Displays', num(s.tvConnected), num(s.tvTotal)));
    var stats = document.getElementById('stats'); clear(stats);
    stats.appendChild(statCard('Active Lanes', num(s.activeLanes)));
    stats.appendChild(statCard('Total Shots', num(s.totalShots)));
    stats.appendChild(statCard('Disconnects', num(s.disconnections), num(s.disconnections) > 0 ? 'warning' : ''));
    stats.appendChild(statCard('ACK Failures', num(s.ackFailures), num(s.ackFailures) > 0 ? 'error' : ''));
    var alerts = document.getElementById('alerts'); clear(alerts);
    var alertList = Array.isArray(message.alerts) ? message.alerts : [];
    if (alertList.length === 0) alerts.appendChild(el('div', 'empty', 'No active alerts'));
    alertList.forEach(function (alert) {
      var sev = ['info', 'warning', 'critical'].indexOf(alert.severity) >= 0 ? alert.severity : 'warning';
      var row = el('div', 'item');
      row.appendChild(el('span', 'sev', sev.toUpperCase()));
      if (hasLane(alert)) row.appendChild(el('span', 'sev', 'Lane ' + alert.lane));
      row.appendChild(el('span', '', alert.message === undefined || alert.message === null ? '' : alert.message));
      alerts.appendChild(row);
    });
    var issues = Array.isArray(message.recurringIssues) ? message.recurringIssues : [];
    document.getElementById('recurringSection').hidden = issues.length === 0;
    var recurring = document.getElementById('recurring'); clear(recurring);
    issues.forEach(function (issue) {
      var row = el('div', 'item');
      row.appendChild(el('span', 'sev', 'Lane ' + issue.lane));
      row.appendChild(el('span', '', 'Issues in Relays: ' + (Array.isArray(issue.relays) ? issue.relays.join(', ') : '')));
      recurring.appendChild(row);
    });
    var events = document.getElementById('events'); clear(events);
    var eventList = (Array.isArray(message.recentEvents) ? message.recentEvents.slice() : [])
      .sort(function (a, b) { return num(b.ts) - num(a.ts); }).slice(0, 200);
    if (eventList.length === 0) events.appendChild(el('div', 'empty', 'Waiting for events...'));
    eventList.forEach(function (event) {
      var sev = ['info', 'warning', 'critical', 'error', 'success'].indexOf(event.severity) >= 0 ? event.severity : 'info';
      var row = el('div', 'item');
      row.appendChild(el('span', '', timeText(num(event.ts))));
      row.appendChild(el('span', 'sevdot ' + sev));
      if (hasLane(event)) row.appendChild(el('span', 'sev', 'Lane ' + event.lane));
      row.appendChild(el('span', '', event.message === undefined || event.message === null ? '' : event.message));
      events.appendChild(row);
    });
  }
  function scheduleReconnect() {
    if (reconnectTimer) return;
    reconnectTimer = setTimeout(function () { reconnectTimer = null; connect(); }, 2000);
  }
  function connect() {
    var host = location.hostname || 'localhost';
    var port = location.port || '11090';
    try {
      socket = new WebSocket('ws://' + host + ':' + port + '/');
    } catch (e) {
      setStatus('reconnecting', 'Reconnecting...');
      scheduleReconnect();
      return;
    }
    socket.onopen = function () {
      setStatus('connected', 'Connected');
      document.getElementById('waiting').hidden = true;
      document.getElementById('content').hidden = false;
      socket.send(JSON.stringify({ type: 'hello', tvId: 'browser-ops-' + Date.now(), name: 'Browser Ops Monitor',
        role: 'operations', preferredRole: 'operations', capabilities: ['ops_update'] }));
      // Keeps the page from being swept as a silent TV.
      if (pingTimer) clearInterval(pingTimer);
      pingTimer = setInterval(function () {
        if (socket && socket.readyState === 1) socket.send(JSON.stringify({ type: 'ping' }));
      }, 20000);
    };
    socket.onmessage = function (event) {
      var message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      if (message && message.type === 'ops_update') draw(message);
    };
    socket.onclose = function () {
      if (pingTimer) { clearInterval(pingTimer); pingTimer = null; }
      setStatus('reconnecting', 'Reconnecting...');
      scheduleReconnect();
    };
  }
  connect();
})();
</script>
</body>
</html>
)OPSPAGE";

} // namespace

// The bytes are the same for every caller, as nothing is filled in per request. The page derives
// its socket address from its own: same host, same port, path "/", with port 11090 when the
// address names none. Loaded from port 8080, for example, it connects to 8080, so WebSocket
// connections must be accepted there too. The title and heading hold a dash outside ASCII, so the
// bytes must go out as UTF-8, the charset the page declares.
const QByteArray& opsPageHtml()
{
    // Built on the first call and kept until the program ends; C++ guarantees that this happens
    // once even if several threads arrive together. This constructor copies the text and takes its
    // length from the first zero byte, so the page must never contain one, or everything after it
    // would be lost. The terminating zero of the literal is not counted in the size, so it is not
    // sent as part of the page.
    static const QByteArray page(kOpsPage);
    // Returning a reference is valid only because the array is static; a plain local would be gone
    // by the time the caller reads it. A caller that stores the page by value shares the same
    // buffer through Qt's implicit sharing, so the text is not duplicated unless that copy is
    // modified.
    return page;
}

} // namespace tarvex::range
