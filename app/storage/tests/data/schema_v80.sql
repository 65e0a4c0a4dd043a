CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  age INTEGER,
  gender TEXT,
  club TEXT,
  discipline TEXT,
  totalSessions INTEGER DEFAULT 0,
  averageScore REAL DEFAULT 0.0,
  bestScore INTEGER DEFAULT 0,
  totalTrainingTime INTEGER DEFAULT 0,
  isAirPistol INTEGER DEFAULT 1,
  eventType TEXT,
  additionalEventTypes TEXT DEFAULT '',
  isRightHanded INTEGER DEFAULT 1,
  photoPath TEXT,
  avatarId TEXT,
  lastActive TEXT,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  pin TEXT NOT NULL,
  trainingPreferences TEXT,
  announcementPreferences TEXT,
  hardwarePreferences TEXT,
  dob TEXT,
  mobile TEXT,
  email TEXT,
  coachName TEXT,
  state TEXT,
  country TEXT,
  district TEXT,
  isBuiltIn INTEGER DEFAULT 0,
  profileVersion INTEGER DEFAULT 0,
  undo_system_enabled INTEGER DEFAULT 0,
  undo_system_enabled_date INTEGER,
  undo_system_reason TEXT
);
CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  matchType TEXT NOT NULL,
  targetType TEXT DEFAULT 'TargetType.airPistol',
  eventType TEXT,
  status TEXT NOT NULL,
  totalScore INTEGER DEFAULT 0,
  decimalTotalScore REAL DEFAULT 0.0,
  totalDecimalScore REAL DEFAULT 0.0,
  startTime TEXT NOT NULL,
  duration INTEGER DEFAULT 0,
  remainingTime INTEGER DEFAULT 0,
  shotsRemaining INTEGER DEFAULT 0,
  currentPhase TEXT NOT NULL,
  isPaused INTEGER DEFAULT 0,
  lastUpdated TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  isSimulation INTEGER DEFAULT 0,
  simSourceRef TEXT,
  academy_state_json TEXT,
  academy_session_group_id TEXT,
  groupId INTEGER,
  coachName TEXT,
  livePin TEXT,
  syncedToFirebase INTEGER DEFAULT 0,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE TABLE series (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  seriesIndex INTEGER NOT NULL,
  totalScore INTEGER DEFAULT 0,
  decimalTotalScore REAL DEFAULT 0.0,
  isComplete INTEGER DEFAULT 0,
  startTime TEXT,
  endTime TEXT,
  isSighting INTEGER DEFAULT 0,
  undo_count INTEGER DEFAULT 0,
  last_undo_time INTEGER,
  stage_type TEXT,
  series_within_stage INTEGER,
  position TEXT,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
);
CREATE INDEX idx_series_session ON series(sessionId);
CREATE TABLE shots (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  seriesId TEXT NOT NULL,
  x REAL NOT NULL,
  y REAL NOT NULL,
  score INTEGER NOT NULL,
  decimalScore REAL NOT NULL,
  isInnerTen INTEGER NOT NULL,
  timestamp INTEGER NOT NULL,
  shotIndex INTEGER NOT NULL,
  focus_level REAL,
  eye_blink_detected INTEGER,
  was_undone INTEGER DEFAULT 0,
  undo_timestamp INTEGER,
  undo_reason TEXT,
  original_score REAL,
  FOREIGN KEY (seriesId) REFERENCES series(id) ON DELETE CASCADE
);
CREATE TABLE sqlite_sequence(name,seq);
CREATE INDEX idx_shots_series ON shots(seriesId);
CREATE TABLE sighting_shots (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  seriesId TEXT NOT NULL,
  x REAL NOT NULL,
  y REAL NOT NULL,
  score INTEGER NOT NULL,
  decimalScore REAL NOT NULL,
  isInnerTen INTEGER NOT NULL,
  timestamp INTEGER NOT NULL,
  shotIndex INTEGER NOT NULL,
  focus_level REAL,
  eye_blink_detected INTEGER,
  was_undone INTEGER DEFAULT 0,
  undo_timestamp INTEGER,
  undo_reason TEXT,
  original_score REAL,
  FOREIGN KEY (seriesId) REFERENCES series(id) ON DELETE CASCADE
);
CREATE INDEX idx_sighting_shots_series ON sighting_shots(seriesId);
CREATE TABLE session_metadata (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  seriesCompleted INTEGER DEFAULT 0,
  shotsFired INTEGER DEFAULT 0,
  timeElapsed INTEGER DEFAULT 0,
  timeRemaining INTEGER DEFAULT 0,
  finals_state TEXT,
  timerState TEXT,
  undo_system_active INTEGER DEFAULT 0,
  rifle_3p_state TEXT,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
);
CREATE TABLE tx_trainer_progress (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  currentStage TEXT NOT NULL,
  currentStreak INTEGER NOT NULL DEFAULT 0,
  totalSessions INTEGER NOT NULL DEFAULT 0,
  totalWins INTEGER NOT NULL DEFAULT 0,
  totalLosses INTEGER NOT NULL DEFAULT 0,
  bestStreak INTEGER NOT NULL DEFAULT 0,
  stageWins TEXT NOT NULL DEFAULT '{}',
  stageUnlockDates TEXT NOT NULL DEFAULT '{}',
  lastPlayed TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  bestStreakPerStage TEXT NOT NULL DEFAULT '{}',
  bestStreakDates TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE,
  UNIQUE (playerId, eventType)
);
CREATE TABLE tx_trainer_sessions (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  stage TEXT NOT NULL,
  isSuccess INTEGER NOT NULL DEFAULT 0,
  totalShots INTEGER NOT NULL DEFAULT 0,
  successfulShots INTEGER NOT NULL DEFAULT 0,
  failedShots INTEGER NOT NULL DEFAULT 0,
  shotScores TEXT NOT NULL DEFAULT '[]',
  shotResults TEXT NOT NULL DEFAULT '[]',
  startTime TEXT NOT NULL,
  endTime TEXT,
  duration INTEGER NOT NULL DEFAULT 0,
  isPracticeMode INTEGER NOT NULL DEFAULT 0,
  failureReason TEXT,
  metadata TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE TABLE tx_trainer_certificates (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  certificateType TEXT NOT NULL,
  stage TEXT NOT NULL,
  currentStreak INTEGER NOT NULL,
  requiredStreak INTEGER NOT NULL,
  totalShots INTEGER NOT NULL,
  tarvex INTEGER NOT NULL,
  threshold REAL NOT NULL,
  sessionDurationSeconds INTEGER NOT NULL,
  achievementDate TEXT NOT NULL,
  playerPhotoPath TEXT,
  journeyDates TEXT,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE TABLE catch_me_progress (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  currentStage TEXT NOT NULL DEFAULT 'beginner',
  currentStreak INTEGER NOT NULL DEFAULT 0,
  totalSessions INTEGER NOT NULL DEFAULT 0,
  totalWins INTEGER NOT NULL DEFAULT 0,
  totalLosses INTEGER NOT NULL DEFAULT 0,
  stageWins TEXT NOT NULL DEFAULT '{}',
  stageUnlockDates TEXT NOT NULL DEFAULT '{}',
  lastPlayed TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  bestStreakPerStage TEXT NOT NULL DEFAULT '{}',
  bestStreakDates TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE,
  UNIQUE (playerId, eventType)
);
CREATE TABLE catch_me_sessions (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  stage TEXT NOT NULL,
  isSuccess INTEGER NOT NULL DEFAULT 0,
  totalShots INTEGER NOT NULL DEFAULT 0,
  shooterShots INTEGER NOT NULL DEFAULT 0,
  virtualShotCount INTEGER NOT NULL DEFAULT 0,
  targetScore REAL NOT NULL DEFAULT 0.0,
  currentTotal REAL NOT NULL DEFAULT 0.0,
  shotScores TEXT NOT NULL DEFAULT '',
  virtualShotScores TEXT NOT NULL DEFAULT '',
  virtualShotCoordinates TEXT NOT NULL DEFAULT '[]',
  isGameOver INTEGER NOT NULL DEFAULT 0,
  isTargetReached INTEGER NOT NULL DEFAULT 0,
  startTime TEXT NOT NULL,
  endTime TEXT,
  duration INTEGER NOT NULL DEFAULT 0,
  failureReason TEXT,
  metadata TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE TABLE tx_spread_progress (
  id TEXT PRIMARY KEY,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  currentStage TEXT NOT NULL DEFAULT 'beginner',
  currentStreak INTEGER NOT NULL DEFAULT 0,
  totalSessions INTEGER NOT NULL DEFAULT 0,
  totalWins INTEGER NOT NULL DEFAULT 0,
  totalLosses INTEGER NOT NULL DEFAULT 0,
  stageWins TEXT NOT NULL DEFAULT '{}',
  stageUnlockDates TEXT NOT NULL DEFAULT '{}',
  lastPlayed TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  bestStreakPerStage TEXT NOT NULL DEFAULT '{}',
  bestStreakDates TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE,
  UNIQUE (playerId, eventType)
);
CREATE TABLE tx_spread_sessions (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  stage TEXT NOT NULL,
  isSuccess INTEGER NOT NULL DEFAULT 0,
  totalShots INTEGER NOT NULL DEFAULT 0,
  seriesPassed INTEGER NOT NULL DEFAULT 0,
  seriesFailed INTEGER NOT NULL DEFAULT 0,
  seriesSpreads TEXT NOT NULL DEFAULT '',
  seriesResults TEXT NOT NULL DEFAULT '',
  shotScores TEXT NOT NULL DEFAULT '',
  spreadThreshold REAL NOT NULL DEFAULT 0.0,
  startTime TEXT NOT NULL,
  endTime TEXT,
  duration INTEGER NOT NULL DEFAULT 0,
  failedSeriesIndex INTEGER,
  failedAtShot INTEGER,
  failureReason TEXT,
  metadata TEXT NOT NULL DEFAULT '{}',
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE TABLE shadow_finals_sessions (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  eventCode TEXT NOT NULL,
  opponentName TEXT NOT NULL,
  opponentNation TEXT NOT NULL,
  competitionName TEXT NOT NULL,
  competitionCity TEXT,
  competitionCountry TEXT,
  competitionDate TEXT,
  competitionTier TEXT NOT NULL,
  userTotal REAL NOT NULL,
  opponentTotal REAL NOT NULL,
  margin REAL NOT NULL,
  isWin INTEGER NOT NULL DEFAULT 0,
  isTied INTEGER NOT NULL DEFAULT 0,
  closestMargin REAL NOT NULL DEFAULT 0.0,
  stageResultsJson TEXT NOT NULL DEFAULT '[]',
  createdAt INTEGER NOT NULL,
  updatedAt INTEGER NOT NULL,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE,
  UNIQUE (sessionId)
);
CREATE INDEX idx_shadow_finals_player ON shadow_finals_sessions(playerId);
CREATE INDEX idx_shadow_finals_event ON shadow_finals_sessions(playerId, eventCode);
CREATE INDEX idx_shadow_finals_created ON shadow_finals_sessions(createdAt);
CREATE TABLE favorite_opponents (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id TEXT NOT NULL,
  opponent_name TEXT NOT NULL,
  event_type TEXT NOT NULL,
  difficulty_level TEXT NOT NULL,
  added_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (player_id, opponent_name, event_type, difficulty_level)
);
CREATE INDEX idx_fav_opp_player ON favorite_opponents(player_id, event_type, difficulty_level);
CREATE TABLE academy_mode_sessions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT,
  playerId TEXT NOT NULL,
  modeKey TEXT NOT NULL,
  eventCode TEXT,
  date INTEGER NOT NULL,
  playerScore INTEGER NOT NULL,
  playerDecimal REAL NOT NULL,
  opponentLabel TEXT,
  opponentScore REAL,
  position INTEGER,
  fieldSize INTEGER,
  outcome TEXT,
  detailJson TEXT
);
CREATE INDEX idx_academy_mode_sessions ON academy_mode_sessions(playerId, modeKey, date DESC);
CREATE TABLE shot_timeline_analysis (
  id TEXT PRIMARY KEY,
  shot_id TEXT NOT NULL,
  session_id TEXT NOT NULL,
  player_id TEXT NOT NULL,
  shot_timestamp INTEGER NOT NULL,
  shot_number INTEGER NOT NULL,
  shot_score REAL,
  pre_timeline TEXT NOT NULL,
  post_timeline TEXT NOT NULL,
  capture_status TEXT NOT NULL,
  capture_start_time INTEGER NOT NULL,
  capture_end_time INTEGER,
  pre_shot_avg_focus REAL,
  at_shot_focus REAL,
  post_shot_avg_focus REAL,
  focus_development_rate REAL,
  follow_through_retention REAL,
  blink_count_pre INTEGER NOT NULL DEFAULT 0,
  blink_count_post INTEGER NOT NULL DEFAULT 0,
  last_blink_before_shot REAL,
  avg_signal_quality REAL NOT NULL,
  quality_issues TEXT NOT NULL DEFAULT '[]',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (player_id) REFERENCES players(id) ON DELETE CASCADE
);
CREATE INDEX idx_timeline_session ON shot_timeline_analysis(session_id);
CREATE INDEX idx_timeline_player ON shot_timeline_analysis(player_id);
CREATE INDEX idx_timeline_shot_number ON shot_timeline_analysis(session_id, shot_number);
CREATE INDEX idx_timeline_focus ON shot_timeline_analysis(at_shot_focus);
CREATE INDEX idx_timeline_timestamp ON shot_timeline_analysis(shot_timestamp);
CREATE TABLE session_continuous_timeline (
  id TEXT PRIMARY KEY,
  session_id TEXT NOT NULL,
  player_id TEXT NOT NULL,
  match_type TEXT NOT NULL,
  start_time INTEGER NOT NULL,
  end_time INTEGER NOT NULL,
  duration_seconds INTEGER NOT NULL,
  compressed_timeline_data TEXT NOT NULL,
  original_size INTEGER NOT NULL,
  compressed_size INTEGER NOT NULL,
  shot_markers TEXT NOT NULL,
  blink_markers TEXT NOT NULL,
  average_focus REAL NOT NULL,
  focus_trend REAL NOT NULL,
  total_blinks INTEGER NOT NULL,
  critical_blinks INTEGER NOT NULL,
  FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE,
  FOREIGN KEY (player_id) REFERENCES players(id) ON DELETE CASCADE
);
CREATE INDEX idx_continuous_session ON session_continuous_timeline(session_id);
CREATE INDEX idx_continuous_player ON session_continuous_timeline(player_id);
CREATE INDEX idx_continuous_start_time ON session_continuous_timeline(start_time);
CREATE TABLE saved_devices (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  ip_address TEXT NOT NULL,
  port INTEGER NOT NULL DEFAULT 10901,
  model TEXT,
  last_network_mode TEXT,
  last_connected TEXT,
  created_at TEXT NOT NULL,
  connection_count INTEGER DEFAULT 0,
  is_favorite INTEGER DEFAULT 0,
  is_default INTEGER DEFAULT 0,
  firmware_version TEXT,
  serial_number TEXT
);
CREATE INDEX idx_saved_devices_ip ON saved_devices(ip_address);
CREATE TABLE competitions (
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
);
CREATE TABLE comp_events (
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
);
CREATE TABLE comp_registrations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  competitionId TEXT NOT NULL,
  compEventId TEXT NOT NULL,
  playerId TEXT NOT NULL,
  registeredAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  FOREIGN KEY (compEventId) REFERENCES comp_events(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES comp_players(id) ON DELETE CASCADE,
  UNIQUE (compEventId, playerId)
);
CREATE TABLE relay_groups (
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
);
CREATE TABLE relays (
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
);
CREATE TABLE player_assignments (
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
);
CREATE TABLE comp_shots (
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
);
CREATE INDEX idx_comp_shots_assignment ON comp_shots(assignmentId);
CREATE TABLE relay_timer_state (
  laneNumber INTEGER PRIMARY KEY,
  relayId TEXT NOT NULL,
  phase TEXT NOT NULL,
  phaseElapsedMs INTEGER NOT NULL DEFAULT 0,
  isPaused INTEGER NOT NULL DEFAULT 0,
  matchStartMs INTEGER,
  sighterStartMs INTEGER,
  savedAt INTEGER NOT NULL
);
CREATE TABLE shot_corrections (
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
);
CREATE TABLE lane_transfers (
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
);
CREATE TABLE connection_events (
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
);
CREATE INDEX idx_connection_events_lane ON connection_events(laneNumber);
CREATE INDEX idx_connection_events_time ON connection_events(timestamp);
CREATE TABLE shooter_movements (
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
);
CREATE INDEX idx_shooter_movements_comp ON shooter_movements(competitionId);
CREATE TABLE comp_players (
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
);
CREATE INDEX idx_comp_players_comp ON comp_players(competitionId);
CREATE TABLE practice_template (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  configJson TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  lastUsedAt TEXT
);
CREATE TABLE practice_session_group (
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
);
CREATE INDEX idx_practice_session_group_starttime ON practice_session_group(startTime);
CREATE TABLE coach_notes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT NOT NULL,
  shotId INTEGER,
  isSighter INTEGER DEFAULT 0,
  coachName TEXT,
  note TEXT NOT NULL,
  isPrivate INTEGER DEFAULT 0,
  createdAt TEXT NOT NULL,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
);
CREATE INDEX idx_coach_notes_session ON coach_notes(sessionId);
CREATE TABLE practice_group (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  createdAt TEXT NOT NULL
);
CREATE TABLE practice_group_member (
  groupId INTEGER NOT NULL,
  playerId TEXT NOT NULL,
  PRIMARY KEY (groupId, playerId),
  FOREIGN KEY (groupId) REFERENCES practice_group(id) ON DELETE CASCADE,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE
);
CREATE INDEX idx_sessions_player ON sessions(playerId);
CREATE INDEX idx_sessions_groupId ON sessions(groupId);
CREATE INDEX idx_sessions_simulation ON sessions(isSimulation);
CREATE INDEX idx_sessions_academy_group ON sessions(academy_session_group_id);
CREATE TABLE lane_journal (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  lane INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  msg_type TEXT NOT NULL,
  payload TEXT NOT NULL,
  created_at_ms INTEGER NOT NULL,
  UNIQUE (session_id, lane, seq)
);
CREATE TABLE lane_display_cache (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL DEFAULT '',
  lane INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  msg_type TEXT NOT NULL,
  payload TEXT NOT NULL,
  received_at_ms INTEGER NOT NULL,
  UNIQUE (session_id, lane, seq)
);
CREATE TABLE player_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  playerId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  isPrimary INTEGER DEFAULT 0,
  bestScore REAL DEFAULT 0.0,
  avgScore REAL DEFAULT 0.0,
  totalSessions INTEGER DEFAULT 0,
  addedAt TEXT NOT NULL,
  lastUsedAt TEXT,
  FOREIGN KEY (playerId) REFERENCES players(id) ON DELETE CASCADE,
  UNIQUE (playerId, eventType)
);
CREATE TABLE zero_review_log (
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
);
CREATE INDEX idx_zero_review_comp ON zero_review_log(competitionId, relayNumber);
CREATE TABLE finals (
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
);
CREATE TABLE finals_entries (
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
);
CREATE INDEX idx_finals_entries_final ON finals_entries(finalsId);
CREATE TABLE finals_shots (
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
);
CREATE INDEX idx_finals_shots_final ON finals_shots(finalsId, entryId);
CREATE TABLE account_player_link (
  uid TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  last_synced_at INTEGER
);
CREATE TABLE clubs (
  id TEXT PRIMARY KEY,
  ownerUid TEXT NOT NULL,
  name TEXT NOT NULL,
  logoPath TEXT,
  subscription TEXT,
  createdAt TEXT NOT NULL,
  adminPinHash TEXT,
  adminPinSalt TEXT
);
CREATE TABLE club_memberships (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  profileId TEXT NOT NULL,
  roles TEXT NOT NULL,
  coachScope TEXT,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  leftAt TEXT
);
CREATE INDEX idx_club_memberships_profile ON club_memberships(profileId);
CREATE TABLE share_grants (
  id TEXT PRIMARY KEY,
  profileId TEXT NOT NULL,
  granteeType TEXT NOT NULL,
  granteeId TEXT NOT NULL,
  scope TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  revokedAt TEXT
);
CREATE INDEX idx_share_grants_profile ON share_grants(profileId);
CREATE TABLE coach_links (
  id TEXT PRIMARY KEY,
  coachProfileId TEXT NOT NULL,
  athleteProfileId TEXT NOT NULL,
  clubId TEXT,
  createdAt TEXT NOT NULL,
  revokedAt TEXT,
  assignedByClub INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE club_invites (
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
);
CREATE INDEX idx_club_invites_token ON club_invites(token);
CREATE INDEX idx_club_invites_club ON club_invites(clubId);
CREATE TABLE join_requests (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  profileId TEXT NOT NULL,
  requestedRoles TEXT NOT NULL,
  status TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  respondedAt TEXT
);
CREATE INDEX idx_join_requests_club ON join_requests(clubId);
CREATE TABLE profile_claims (
  id TEXT PRIMARY KEY,
  profileId TEXT NOT NULL,
  clubId TEXT NOT NULL,
  token TEXT NOT NULL,
  pendingEmail TEXT,
  pendingPhone TEXT,
  createdAt TEXT NOT NULL,
  claimedByUid TEXT,
  claimedAt TEXT
);
CREATE INDEX idx_profile_claims_token ON profile_claims(token);
CREATE INDEX idx_profile_claims_club ON profile_claims(clubId);
CREATE TABLE coach_session_notes (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  coachProfileId TEXT NOT NULL,
  athleteProfileId TEXT NOT NULL,
  note TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT
);
CREATE INDEX idx_coach_notes_athlete ON coach_session_notes(athleteProfileId);
CREATE TABLE club_audit_log (
  id TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  actorUid TEXT NOT NULL,
  action TEXT NOT NULL,
  targetProfileId TEXT,
  detail TEXT,
  createdAt TEXT NOT NULL
);
CREATE INDEX idx_club_audit_club ON club_audit_log(clubId);
CREATE TABLE club_profile_deletions (
  profileId TEXT PRIMARY KEY,
  clubId TEXT NOT NULL,
  deletedAt TEXT NOT NULL,
  purgeAfter TEXT NOT NULL
);
CREATE TABLE sync_consents (
  profileId TEXT PRIMARY KEY,
  guardianName TEXT,
  guardianRelation TEXT,
  consentAt TEXT NOT NULL,
  revokedAt TEXT
);
CREATE TABLE biometric_samples (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT NOT NULL,
  playerId TEXT,
  lane INTEGER NOT NULL,
  ts INTEGER NOT NULL,
  focus REAL,
  distraction REAL,
  blink INTEGER,
  delta REAL,
  theta REAL,
  alpha REAL,
  beta REAL,
  gamma REAL,
  bpm REAL,
  ecgQuality REAL,
  emgEnvelope REAL,
  emgQuality REAL,
  battery INTEGER
);
CREATE INDEX idx_biometric_samples_session ON biometric_samples(sessionId, lane, ts);
CREATE TABLE biometric_shot_windows (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT NOT NULL,
  playerId TEXT,
  lane INTEGER NOT NULL,
  shotTs INTEGER NOT NULL,
  shotIndex INTEGER,
  windowJson TEXT NOT NULL
);
CREATE INDEX idx_biometric_windows_session ON biometric_shot_windows(sessionId, lane, shotTs);
CREATE TABLE biometric_pairings (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sessionId TEXT NOT NULL,
  lane INTEGER NOT NULL,
  playerId TEXT,
  deviceName TEXT,
  pairedAt TEXT NOT NULL,
  unpairedAt TEXT
);
CREATE INDEX idx_biometric_pairings_session ON biometric_pairings(sessionId, lane);
CREATE TABLE player_performance_rag (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id TEXT NOT NULL,
  event_type TEXT NOT NULL,
  match_mode TEXT NOT NULL,
  universal_stats TEXT,
  mode_stats TEXT,
  recent_sessions TEXT,
  lifetime_stats TEXT,
  expected_target TEXT,
  milestones TEXT,
  version INTEGER DEFAULT 1,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (player_id, event_type, match_mode)
);
CREATE INDEX idx_rag_player ON player_performance_rag(player_id);
CREATE INDEX idx_rag_player_event ON player_performance_rag(player_id, event_type);
CREATE TABLE focus_samples (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  timestamp INTEGER NOT NULL,
  focus REAL NOT NULL,
  distraction REAL NOT NULL,
  blink_detected INTEGER DEFAULT 0,
  delta REAL,
  theta REAL,
  alpha REAL,
  beta REAL,
  gamma REAL
);
CREATE INDEX idx_focus_session ON focus_samples(session_id);
CREATE INDEX idx_focus_series ON focus_samples(series_id);
CREATE INDEX idx_focus_timestamp ON focus_samples(timestamp);
CREATE TABLE blink_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  timestamp INTEGER NOT NULL
);
CREATE INDEX idx_blink_session ON blink_events(session_id);
CREATE INDEX idx_blink_timestamp ON blink_events(timestamp);
CREATE TABLE rpeaks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  timestamp INTEGER NOT NULL,
  sample_time INTEGER NOT NULL,
  rr_samples REAL,
  rr_ms REAL
);
CREATE INDEX idx_rpeaks_session ON rpeaks(session_id);
CREATE INDEX idx_rpeaks_series ON rpeaks(series_id);
CREATE TABLE ecg_samples (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  timestamp INTEGER NOT NULL,
  bpm REAL,
  breathing REAL,
  is_hold INTEGER DEFAULT 0,
  quality REAL
);
CREATE INDEX idx_ecg_session ON ecg_samples(session_id);
CREATE INDEX idx_ecg_series ON ecg_samples(series_id);
CREATE INDEX idx_ecg_timestamp ON ecg_samples(timestamp);
CREATE TABLE emg_samples (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  timestamp INTEGER NOT NULL,
  envelope REAL,
  quality REAL
);
CREATE INDEX idx_emg_session ON emg_samples(session_id);
CREATE INDEX idx_emg_series ON emg_samples(series_id);
CREATE INDEX idx_emg_timestamp ON emg_samples(timestamp);
CREATE TABLE shot_emg_window (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  shot_timestamp INTEGER NOT NULL,
  fs REAL,
  break_index INTEGER,
  envelope TEXT
);
CREATE INDEX idx_shot_emg_session ON shot_emg_window(session_id);
CREATE INDEX idx_shot_emg_series ON shot_emg_window(series_id);
CREATE TABLE shot_ecg_window (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  series_id TEXT,
  shot_timestamp INTEGER NOT NULL,
  fs REAL,
  break_index INTEGER,
  samples TEXT
);
CREATE INDEX idx_shot_ecg_session ON shot_ecg_window(session_id);
CREATE INDEX idx_shot_ecg_series ON shot_ecg_window(series_id);
