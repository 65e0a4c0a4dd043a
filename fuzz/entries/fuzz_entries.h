#pragma once

#include <QByteArrayView>
#include <QString>

namespace tarvex::fuzz
{

// One entry per parser of outside input. Each feeds one input to the real code
// and checks what that code promises; a broken promise raises
// PropertyViolation. Errors the real callers catch are caught here too, so
// that only crashes, sanitizer reports, hangs and broken promises surface.
// The entries need a QCoreApplication.
using Entry = void (*)(QByteArrayView input);

// The byte at which the entries that feed their parser in pieces (socket reads, frames, lines) cut
// their input. One constant for all of them: the entries share unity batches, where a private
// constant of the same name in two entries does not compile.
inline constexpr char kPieceSeparator = '\xff';

// The target link's receive path: byte 0 chooses the owner's handlers, the rest
// is cut at every 0xFF byte into socket reads.
void targetFraming(QByteArrayView input);
// Shot reports (both forms) and ECHO replies: byte 0 chooses event, target type
// and device model, the rest is one reply.
void shotReport(QByteArrayView input);
// The network scan's reading of a probed target's ECHO answer: the input cut at every 0xFF byte
// into socket reads, then the end of the connection.
void echoLines(QByteArrayView input);
// The standard message codec: what decodes encodes back to the same bytes.
void messageCodec(QByteArrayView input);
// The method codec through a method channel: calls and reply envelopes round
// trip; a call that does not decode is answered "bad_message".
void methodCodec(QByteArrayView input);
// The two player preference blob codecs: decoding never fails, and a blob
// written back reads back the same.
void prefBlob(QByteArrayView input);
// Headband notifications through the three signal chains, the battery text and the stored window rows.
void headbandPackets(QByteArrayView input);
// The controller's handling of the lane biometric messages (first byte even) or a stored window row.
void laneBiometrics(QByteArrayView input);
// The JSON columns of a performance-record row.
void ragRows(QByteArrayView input);
// The data-pack reader, on the pack as given and on its payload scrambled with
// the build's key (so plain gzip reaches the inflater).
void dataPack(QByteArrayView input);
// The historical data's readers, loader and queries, with the input as the text of every file.
void historicalRows(QByteArrayView input);
// The stored history details of the three field modes.
void fieldDetails(QByteArrayView input);
// The stored stage list of a filed Rizuro Vorize race and a lane race's published result.
void shadowResults(QByteArrayView input);
// A stored Academy mode-history detail text, through its strict reader.
void modeHistoryDetails(QByteArrayView input);
// The range simulation's catalogue reader and field loader, with the input as the text of every file.
void simulationField(QByteArrayView input);
// Stored rows of sessions, series and shots, as a JSON row map (numbers too
// large for a double kept as infinities, as a REAL column can hold them).
void shotRows(QByteArrayView input);

// The one player-file import decoder: player files of both layouts and the
// foreign athlete-results document.
void playerImport(QByteArrayView input);
// A target's competition replies and recovered shots (one JSON object a line) through a
// practice lane's Black Box into the lane, and the first two as the replies of a count check.
void blackBox(QByteArrayView input);
// The range controller's receive path: the line reader cuts the input (split at
// every 0xFF byte into reads), the router and the shot intake take the shots;
// after every read that leaves no object open a known shot follows, and each
// of those must be taken exactly once.
void rangeIntake(QByteArrayView input);

// The display link's outside input: byte 0 chooses the request-head peek, discovery
// datagrams, TV and pending-socket frames, or a registered tablet's frames; the rest
// is cut at every 0xFF byte. A valid message after the bad ones is still handled.
void displayLink(QByteArrayView input);
// Relay lines of a lane tablet through its target: each piece (cut at every 0xFF byte) is read
// as the tablets read relay lines, which must write back to the same message, and handed to the
// controller's display relay as lane 1's; no line acts for another lane or stays pending.
void displayRelay(QByteArrayView input);
// The migration state file beside the database: it always reads as an object, and a write keeps
// the keys it does not name.
void migrationState(QByteArrayView input);
// A database file of any content where this edition keeps its own: fingerprinted without a change,
// and when training-shaped, carried over to an outcome without touching the preserved file.
void trainingDb(QByteArrayView input);

// A lane tablet's direct target link: the input, cut at every 0xFF byte into socket reads, goes
// through the line splitter, the brace scanner and the relay dispatch of a tablet on lane 5; a
// shot report on a line of its own afterwards is still taken once.
void laneDisplayLink(QByteArrayView input);
// What a lane tablet's user types as a controller address or a lane, and the stems of the snapshot
// files in its folder: an accepted address reads back as itself, a chosen lane is 1 to 150, and a
// snapshot's display name keeps no underscore.
void lanePickerText(QByteArrayView input);
// A line of the target console's traffic or a value typed into its admin panel: a shot card has
// a known format, and a typed value becomes one finite number under one key.
void consoleLines(QByteArrayView input);

// The practice template and group rows, as a database file restored from elsewhere gives them, and
// a template's lane list: each is refused with std::runtime_error or reads back the same.
void practiceRows(QByteArrayView input);
// A networked lane tablet's outside input. Byte 0 even: the rest, cut at every 0xFF byte, is
// the controller's WebSocket frames into the client and the Mode 2 handler of a tablet on lane 3;
// a snapshot and the message after it are still applied afterwards. Byte 0 odd: the rest is one
// discovery reply, listed only at its source address.
void laneDisplayNetworked(QByteArrayView input);

// Relay lines a controller sends through the solo screen's locked target (cut at every 0xFF byte),
// into the screen's mirror of lane 5: the mirror stays on lane 5 and answers none of them.
void competitionMirror(QByteArrayView input);

// A TV's outside input. Byte 0 even: the rest, cut at every 0xFF byte, is the controller's frames
// through every TV message reader and the playlist readers, which refuse only with invalid_argument
// and whose playlists write back and read back the same. Byte 0 odd: one discovery welcome.
void tvMessages(QByteArrayView input);

// Name to entry, for the replay tests and the fuzz targets; none for an unknown name.
Entry entryNamed(const QString& name);

// The competition records' map readers, as the competition file gives them: each either refuses
// the object with RecordError or reads a record that writes and reads back the same.
void competitionRecords(QByteArrayView input);

// A lane target's competition answers: the count check's reading (a synced answer carries no
// counts; shots are asked for only from a target that holds more) and a Black Box record's shot.
void compReplies(QByteArrayView input);

// The competition's CSV reader: refused text names its place, read records written back fully
// quoted read back the same.
void exchangeCsv(QByteArrayView input);
// The XLSX reader: a workbook reads with its sheets or is refused with its place.
void exchangeXlsx(QByteArrayView input);
// The entry-list file check: byte 0 "x" reads the rest as a workbook, else as text; cells come
// trimmed, dates are real dates and header keys name single columns of the header row.
void entryFileCheck(QByteArrayView input);
// The relay-schedule file check: a file with errors gives no rows; rows follow the header.
void scheduleFileCheck(QByteArrayView input);

// The live results database's web listing: a shallow "/competitions" answer and a name answer.
// No listed id may name another node (it becomes a path segment of a DELETE).
void webListing(QByteArrayView input);

// The sign-in service's answers (sign-in, token refresh, accounts lookup): a refused answer carries
// no token, a looked-up user has a uid and named providers.
void authReplies(QByteArrayView input);
// The document store's list, query and document answers: every id is one path segment, and what is
// read survives being written again.
void cloudDocuments(QByteArrayView input);
// The account services' HTTP answers as they come off the socket, cut where the first byte says:
// the body never passes its limit, a body too large fails the parse, and bytes cut anywhere read
// exactly as the same bytes whole.
void httpReplies(QByteArrayView input);
// The coach invite code typed on the cloud club screen, and the same bytes as a club table row: an
// accepted code has two path-segment fields and reads back from its own text; every record reads
// any row.
void clubCodes(QByteArrayView input);
// A firmware manifest file: read or refused as a whole; a read one survives its map form, and an
// image is accepted only when its length and digest are the manifest's.
void firmwareManifest(QByteArrayView input);

// The competition file reader: byte 0 odd packs the rest as the file's payload, even takes the rest as
// the file. Faults are named as file faults, and a refused file writes nothing to the database.
void competitionFile(QByteArrayView input);

// A finals session snapshot or bare engine state: the strict reader raises RecordError or gives a
// state that, written again in both forms, reads back equal.
void finalsSnapshot(QByteArrayView input);
// A drive's sync_meta.json: it reads without raising and a backup keeps its folder.
void usbSyncMeta(QByteArrayView input);

void challengeRows(QByteArrayView input);

} // namespace tarvex::fuzz
