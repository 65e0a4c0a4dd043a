/*
 * Supplies the table and index definitions for competitions, range lanes, finals and clubs, and
 * stamps the time of an account's last sync. The definitions are data: a list of pairs, each
 * naming a table and holding one SQL statement about it, which a caller has to execute in order.
 * The stamp is a separate operation that works directly on a SQLiteCpp connection and writes to
 * account_player_link, one of the tables defined in the list.
 */
#include "storage/competition_schema.h"

#include <QDateTime>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tarvex::storage
{

// Every statement says IF NOT EXISTS, so running the list again leaves existing tables as they
// are. A column added here therefore reaches new files only; an existing file needs an upgrade
// step as well, the way v74 adds assignedByClub. An index entry carries the name of its table and
// must follow that table's entry. Foreign keys may name a table that comes later, as
// comp_registrations does with comp_players, or one created elsewhere, such as sessions and
// players, because SQLite does not look up the parent when it creates the child.
std::vector<SchemaStatement> competitionSchemaStatements()
{
    // Foreign keys without an ON DELETE clause are NO ACTION on purpose: audit rows must block the
    // deletion of what they audit.
    return {
        // Competitions
        { QStringLiteral("competitions"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS competitions (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  venue TEXT,
  startDate TEXT NOT NULL,
  endDate TEXT,
  status TEXT NOT NULL DEFAULT 'created',
  notes TEXT,
  logoPath TEXT,
  level TEXT DEFAULT 'club',
  organizerName TEXT,
  organizerPhone TEXT,
  useDecimalScoringForAR INTEGER DEFAULT 0,
  useIssf40Shot INTEGER DEFAULT 0,
  rangeOfficers TEXT DEFAULT '[]',
  juryMembers TEXT DEFAULT '[]',
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL
))") },
        { QStringLiteral("comp_events"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_events (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  matchType TEXT NOT NULL,
  gender TEXT NOT NULL DEFAULT 'men',
  participantCategory TEXT NOT NULL DEFAULT 'open',
  ruleSet TEXT NOT NULL DEFAULT 'issf',
  matchNumber TEXT,
  finalsEnabled INTEGER DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType, gender, participantCategory, ruleSet)
))") },
        { QStringLiteral("comp_registrations"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_registrations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  competitionId TEXT NOT NULL,
  compEventId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  registeredAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  FOREIGN KEY (compEventId) REFERENCES comp_events(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES comp_players(id) ON DELETE CASCADE,
  UNIQUE (compEventId, playerId)
))") },
        { QStringLiteral("relay_groups"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relay_groups (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  name TEXT,
  filterRuleSet TEXT,
  filterWeapon TEXT,
  filterGender TEXT,
  filterIncludePara INTEGER DEFAULT 0,
  filterIncludeDeaf INTEGER DEFAULT 0,
  sortOrder INTEGER DEFAULT 0,
  isCombined INTEGER DEFAULT 0,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE
))") },
        { QStringLiteral("relays"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relays (
  id TEXT PRIMARY KEY,
  relayGroupId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  scheduledDay INTEGER,
  scheduledTime TEXT,
  dayLabel TEXT,
  startedAt TEXT,
  completedAt TEXT,
  endReason TEXT,
  isLocked INTEGER DEFAULT 0,
  FOREIGN KEY (relayGroupId) REFERENCES relay_groups(id) ON DELETE CASCADE
))") },
        { QStringLiteral("player_assignments"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS player_assignments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  relayId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  laneNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'assigned',
  totalScore REAL DEFAULT 0.0,
  totalDecimalScore REAL DEFAULT 0.0,
  innerTens INTEGER DEFAULT 0,
  shotsFired INTEGER DEFAULT 0,
  completedAt TEXT,
  bibNumber INTEGER,
  endReason TEXT,
  eventType TEXT,
  FOREIGN KEY (relayId) REFERENCES relays(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES comp_players(id) ON DELETE CASCADE,
  UNIQUE (relayId, laneNumber)
))") },
        { QStringLiteral("comp_shots"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_shots (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  assignmentId INTEGER NOT NULL,
  shotNumber INTEGER NOT NULL,
  seriesNumber INTEGER NOT NULL,
  x REAL NOT NULL,
  y REAL NOT NULL,
  score REAL NOT NULL,
  decimalScore REAL NOT NULL DEFAULT 0.0,
  isInnerTen INTEGER DEFAULT 0,
  isSighter INTEGER DEFAULT 0,
  isVoided INTEGER DEFAULT 0,
  voidReason TEXT,
  timestamp TEXT NOT NULL,
  targetN INTEGER,
  FOREIGN KEY (assignmentId) REFERENCES player_assignments(id) ON DELETE CASCADE
))") },
        { QStringLiteral("comp_shots"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_comp_shots_assignment ON comp_shots(assignmentId)") },
        { QStringLiteral("relay_timer_state"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relay_timer_state (
  laneNumber INTEGER PRIMARY KEY,
  relayId TEXT NOT NULL,
  phase TEXT NOT NULL,
  phaseElapsedMs INTEGER NOT NULL DEFAULT 0,
  isPaused INTEGER NOT NULL DEFAULT 0,
  matchStartMs INTEGER,
  sighterStartMs INTEGER,
  savedAt INTEGER NOT NULL
))") },
        { QStringLiteral("shot_corrections"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS shot_corrections (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  assignmentId INTEGER NOT NULL,
  shotNumber INTEGER NOT NULL,
  correctionType TEXT NOT NULL,
  originalScore REAL,
  originalDecimalScore REAL,
  originalX REAL,
  originalY REAL,
  newScore REAL,
  newDecimalScore REAL,
  newX REAL,
  newY REAL,
  reason TEXT NOT NULL,
  authorizedBy TEXT NOT NULL,
  authorizedRole TEXT,
  timestamp TEXT NOT NULL,
  FOREIGN KEY (assignmentId) REFERENCES player_assignments(id)
))") },
        { QStringLiteral("lane_transfers"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS lane_transfers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  assignmentId INTEGER NOT NULL,
  fromLane INTEGER NOT NULL,
  toLane INTEGER NOT NULL,
  shotsFiredAtTransfer INTEGER NOT NULL,
  scoreAtTransfer REAL NOT NULL,
  reason TEXT NOT NULL,
  authorizedBy TEXT,
  sighterTimeGrantedMs INTEGER DEFAULT 300000,
  matchTimeRemainingMs INTEGER,
  timestamp TEXT NOT NULL,
  FOREIGN KEY (assignmentId) REFERENCES player_assignments(id)
))") },
        { QStringLiteral("connection_events"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS connection_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  laneNumber INTEGER NOT NULL,
  eventType TEXT NOT NULL,
  timestamp INTEGER NOT NULL,
  rssiDbm INTEGER,
  reason TEXT,
  downtimeMs INTEGER,
  shotsRecovered INTEGER DEFAULT 0,
  sessionActive INTEGER DEFAULT 0,
  competitionId TEXT,
  relayId TEXT
))") },
        { QStringLiteral("connection_events"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_connection_events_lane ON connection_events(laneNumber)") },
        { QStringLiteral("connection_events"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_connection_events_time ON connection_events(timestamp)") },
        { QStringLiteral("shooter_movements"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS shooter_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  competitionId TEXT NOT NULL,
  bibNumber INTEGER NOT NULL,
  action TEXT NOT NULL,
  fromRelayId TEXT,
  fromLane INTEGER,
  toRelayId TEXT,
  toLane INTEGER,
  reason TEXT,
  performedBy TEXT,
  performedAt TEXT NOT NULL
))") },
        { QStringLiteral("shooter_movements"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_shooter_movements_comp ON "
                           "shooter_movements(competitionId)") },
        // NULL bib numbers never collide under UNIQUE, so unnumbered athletes need no partial index.
        { QStringLiteral("comp_players"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_players (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  name TEXT NOT NULL,
  dob TEXT,
  gender TEXT NOT NULL DEFAULT 'male',
  club TEXT,
  district TEXT,
  state TEXT,
  country TEXT,
  bibNumber INTEGER,
  isPara INTEGER DEFAULT 0,
  isDeaf INTEGER DEFAULT 0,
  nraiId TEXT,
  mobile TEXT,
  email TEXT,
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, bibNumber)
))") },
        { QStringLiteral("comp_players"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_comp_players_comp ON comp_players(competitionId)") },

        // Range controller and lanes
        { QStringLiteral("practice_template"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS practice_template (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  configJson TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  lastUsedAt TEXT
))") },
        { QStringLiteral("practice_session_group"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS practice_session_group (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT,
  startTime TEXT NOT NULL,
  endTime TEXT,
  coachName TEXT,
  notes TEXT,
  livePin TEXT,
  templateId INTEGER,
  createdAt TEXT NOT NULL,
  FOREIGN KEY (templateId) REFERENCES practice_template(id) ON DELETE SET NULL
))") },
        { QStringLiteral("practice_session_group"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_practice_session_group_starttime ON "
                           "practice_session_group(startTime)") },
        { QStringLiteral("coach_notes"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS coach_notes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT NOT NULL,
  shotId INTEGER,
  isSighter INTEGER DEFAULT 0,
  coachName TEXT,
  note TEXT NOT NULL,
  isPrivate INTEGER DEFAULT 0,
  createdAt TEXT NOT NULL,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
))") },
        { QStringLiteral("coach_notes"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_coach_notes_session ON coach_notes(sessionId)") },
        { QStringLiteral("practice_group"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS practice_group (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  createdAt TEXT NOT NULL
))") },
        { QStringLiteral("practice_group_member"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS practice_group_member (
  groupId INTEGER NOT NULL,
  playerId TEXT NOT NULL,
  PRIMARY KEY (groupId, playerId),
  FOREIGN KEY (groupId) REFERENCES practice_group(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
))") },
        { QStringLiteral("lane_journal"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS lane_journal (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  lane INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  msg_type TEXT NOT NULL,
  payload TEXT NOT NULL,
  created_at_ms INTEGER NOT NULL,
  UNIQUE (session_id, lane, seq)
))") },
        { QStringLiteral("lane_display_cache"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS lane_display_cache (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL DEFAULT '',
  lane INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  msg_type TEXT NOT NULL,
  payload TEXT NOT NULL,
  received_at_ms INTEGER NOT NULL,
  UNIQUE (session_id, lane, seq)
))") },
        { QStringLiteral("zero_review_log"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS zero_review_log (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  mode TEXT NOT NULL,
  lane INTEGER NOT NULL,
  shotNumber INTEGER NOT NULL,
  isSighting INTEGER NOT NULL DEFAULT 0,
  decision TEXT NOT NULL DEFAULT 'PENDING',
  x REAL,
  y REAL,
  sensorN INTEGER,
  sensorE INTEGER,
  sensorS INTEGER,
  sensorW INTEGER,
  tempC REAL,
  shotTs INTEGER,
  heldTs INTEGER NOT NULL,
  decisionTs INTEGER,
  playerId INTEGER,
  playerName TEXT,
  competitionId INTEGER,
  relayNumber INTEGER,
  sessionId TEXT,
  eventType TEXT,
  paperMode TEXT,
  paperTimeMs INTEGER,
  stepTime INTEGER,
  stepCount INTEGER
))") },
        { QStringLiteral("zero_review_log"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_zero_review_comp ON "
                           "zero_review_log(competitionId, relayNumber)") },

        // ISSF finals
        { QStringLiteral("finals"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS finals (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  weapon TEXT NOT NULL,
  mode TEXT NOT NULL DEFAULT 'roAssist',
  announcementStyle TEXT NOT NULL DEFAULT 'both',
  status TEXT NOT NULL DEFAULT 'setup',
  startedAt INTEGER,
  completedAt INTEGER,
  winnerLane INTEGER,
  winnerName TEXT,
  snapshot TEXT,
  isLocked INTEGER NOT NULL DEFAULT 0
))") },
        { QStringLiteral("finals_entries"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS finals_entries (
  id TEXT PRIMARY KEY,
  finalsId TEXT NOT NULL,
  playerId TEXT,
  name TEXT NOT NULL,
  bib INTEGER,
  club TEXT,
  qualScore REAL NOT NULL DEFAULT 0,
  qualSource TEXT NOT NULL DEFAULT 'issfElectronic',
  startRank INTEGER NOT NULL DEFAULT 0,
  lane INTEGER NOT NULL DEFAULT 0,
  liveStatus TEXT NOT NULL DEFAULT 'active',
  finalRank INTEGER,
  finalTotal REAL,
  FOREIGN KEY (finalsId) REFERENCES finals(id) ON DELETE CASCADE
))") },
        { QStringLiteral("finals_entries"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_finals_entries_final ON finals_entries(finalsId)") },
        { QStringLiteral("finals_shots"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS finals_shots (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  finalsId TEXT NOT NULL,
  entryId TEXT NOT NULL,
  shotNo INTEGER NOT NULL,
  stage TEXT NOT NULL,
  decimalScore REAL NOT NULL,
  x REAL,
  y REAL,
  isShootOff INTEGER NOT NULL DEFAULT 0,
  flagged INTEGER NOT NULL DEFAULT 0,
  firedAt INTEGER NOT NULL,
  afterShot INTEGER,
  soRound INTEGER,
  targetN INTEGER,
  FOREIGN KEY (finalsId) REFERENCES finals(id) ON DELETE CASCADE,
  FOREIGN KEY (entryId) REFERENCES finals_entries(id) ON DELETE CASCADE
))") },
        { QStringLiteral("finals_shots"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_finals_shots_final ON finals_shots(finalsId, entryId)") },

        // Accounts and clubs: no foreign keys, the owning code removes dependent rows itself.
        { QStringLiteral("account_player_link"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS account_player_link (
  uid TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  last_synced_at INTEGER
))") },
        { QStringLiteral("clubs"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS clubs (
  id TEXT PRIMARY KEY,
  ownerUid TEXT NOT NULL,
  name TEXT NOT NULL,
  logoPath TEXT,
  subscription TEXT,
  createdAt TEXT NOT NULL,
  adminPinHash TEXT,
  adminPinSalt TEXT
))") },
        { QStringLiteral("club_memberships"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS club_memberships (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  profileId TEXT NOT NULL,
  roles TEXT NOT NULL,
  coachScope TEXT,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  leftAt TEXT
))") },
        { QStringLiteral("club_memberships"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_club_memberships_profile ON club_memberships(profileId)") },
        { QStringLiteral("share_grants"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS share_grants (
  id TEXT PRIMARY KEY,
  profileId TEXT NOT NULL,
  granteeType TEXT NOT NULL,
  granteeId TEXT NOT NULL,
  scope TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  revokedAt TEXT
))") },
        { QStringLiteral("share_grants"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS idx_share_grants_profile ON share_grants(profileId)") },
        { QStringLiteral("coach_links"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS coach_links (
  id TEXT PRIMARY KEY,
  coachProfileId TEXT NOT NULL,
  athleteProfileId TEXT NOT NULL,
  clubId TEXT,
  createdAt TEXT NOT NULL,
  revokedAt TEXT,
  assignedByClub INTEGER NOT NULL DEFAULT 0
))") },
        { QStringLiteral("club_invites"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS club_invites (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  token TEXT NOT NULL,
  roles TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  respondedAt TEXT,
  acceptedByProfileId TEXT
))") },
        { QStringLiteral("club_invites"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_club_invites_token ON club_invites(token)") },
        { QStringLiteral("club_invites"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_club_invites_club ON club_invites(clubId)") },
        { QStringLiteral("join_requests"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS join_requests (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  profileId TEXT NOT NULL,
  requestedRoles TEXT NOT NULL,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  respondedAt TEXT
))") },
        { QStringLiteral("join_requests"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_join_requests_club ON join_requests(clubId)") },
        { QStringLiteral("profile_claims"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS profile_claims (
  id TEXT PRIMARY KEY,
  profileId TEXT NOT NULL,
  clubId TEXT NOT NULL,
  token TEXT NOT NULL,
  pendingEmail TEXT,
  pendingPhone TEXT,
  createdAt TEXT NOT NULL,
  claimedByUid TEXT,
  claimedAt TEXT
))") },
        { QStringLiteral("profile_claims"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_profile_claims_token ON profile_claims(token)") },
        { QStringLiteral("profile_claims"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_profile_claims_club ON profile_claims(clubId)") },
        { QStringLiteral("coach_session_notes"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS coach_session_notes (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  coachProfileId TEXT NOT NULL,
  athleteProfileId TEXT NOT NULL,
  note TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT
))") },
        { QStringLiteral("coach_session_notes"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_coach_notes_athlete ON "
                           "coach_session_notes(athleteProfileId)") },
        { QStringLiteral("club_audit_log"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS club_audit_log (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  actorUid TEXT NOT NULL,
  action TEXT NOT NULL,
  targetProfileId TEXT,
  detail TEXT,
  createdAt TEXT NOT NULL
))") },
        { QStringLiteral("club_audit_log"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_club_audit_club ON club_audit_log(clubId)") },
        { QStringLiteral("club_profile_deletions"),
            QStringLiteral(R"(CREATE TABLE IF NOT EXISTS club_profile_deletions (
  profileId TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  deletedAt TEXT NOT NULL,
  purgeAfter TEXT NOT NULL
))") },
        { QStringLiteral("sync_consents"), QStringLiteral(R"(CREATE TABLE IF NOT EXISTS sync_consents (
  profileId TEXT PRIMARY KEY,
  guardianName TEXT,
  guardianRelation TEXT,
  consentAt TEXT NOT NULL,
  revokedAt TEXT
))") },
    };
}

// Records the present moment as the last sync of the account's link. It only updates: a uid
// without a row changes nothing and raises no error, so the link has to be stored beforehand. The
// column exists from v61 on; preparing the statement on a table without it throws. SQLiteCpp
// reports failures as SQLite::Exception, which passes to the caller.
void markAccountLinkSynced(SQLite::Database& db, const QString& uid)
{
    // Placeholders keep the uid out of the SQL text, so quotes in it need no escaping. The
    // statement is finalised when the object leaves the scope.
    SQLite::Statement update(db, "UPDATE account_player_link SET last_synced_at = ? WHERE uid = ?");
    // Bind positions count from 1, in the order of the question marks. The value is in
    // milliseconds since the epoch in UTC, so readers must not take it for seconds. The cast picks
    // the 64-bit overload of bind: qint64 is long long, which on some platforms is a different
    // type from int64_t and would make the call ambiguous.
    update.bind(1, static_cast<int64_t>(QDateTime::currentMSecsSinceEpoch()));
    // toStdString gives UTF-8. The string is a temporary, which works because this bind copies the
    // text; the no-copy variant would leave the statement with a dangling pointer.
    update.bind(2, uid.toStdString());
    // exec returns the number of changed rows. It is not passed on, so a caller that needs to know
    // whether the uid was linked has to query for it.
    update.exec();
}

} // namespace tarvex::storage
