#!/usr/bin/env python3
"""Makes the built-in historical competition data packs under assets/competitions/.

Everything is invented sample data: people, nations' line-ups, competitions,
totals and shots. It stands in for a licensed data set with the same keys.
A fixed engine gives the same data on every run: the raw 32-bit outputs of
Python's Mersenne Twister seeded with 2675, taken modulo n.

Every shot carries its position in metres (y up) and scores, under the
application's linear 10 m scoring (11 - distance / step, capped at 10.9, cut
to one decimal; step 8 mm for air pistol, 2.5 mm for air rifle), exactly the
score its row says.

    tools/make_historical_data.py [assets folder]   (default: assets/ of the repository)
"""

import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_data_pack import DEFAULT_KEY, make_pack, parse_key  # noqa: E402

GROUPS = ["APM", "APW", "ARM", "ARW"]
TIERS = ["Beginner", "Amateur", "Pro", "Elite", "Champion"]
STEP_MM = {"AP": 8.0, "AR": 2.5}
INNER_TEN_MM = {"AP": 4.75, "AR": 2.0}

# Qualification ranges per level; Champion is open upwards (the last value is its generation cap).
LEVELS = {
    "APM": [540, 560, 570, 577, 583, 592],
    "APW": [530, 550, 563, 571, 578, 588],
    "ARM": [600, 615, 623, 628, 632, 636],
    "ARW": [598, 612, 620, 626, 630, 635],
}

MALE = ["Aurel", "Bastin", "Cyrano", "Dorian", "Emrik", "Falko", "Gideon", "Halvor", "Ivo", "Jarek", "Kasimir",
        "Leandro", "Matteo", "Nilo", "Orrin", "Pascoe", "Quirin", "Rafferty", "Severin", "Tobin", "Ulric", "Vito",
        "Wendel", "Xaver", "Yorick", "Zeno", "Anwar", "Bilal", "Daichi", "Haruto", "Kenji", "Arjun", "Ravi"]
FEMALE = ["Alina", "Brielle", "Celeste", "Dalia", "Elodie", "Fenna", "Greta", "Hanne", "Ilse", "Jolien", "Katrin",
          "Liora", "Mirela", "Nadja", "Odette", "Petra", "Rosalind", "Selin", "Tamsin", "Ulla", "Verena", "Wilma",
          "Yara", "Zelda", "Aiko", "Mei", "Sakura", "Ananya", "Leila", "Noor"]
FAMILY = ["Varkolen", "Brennholt", "Castellane", "Dravnik", "Ostermaier", "Falkenrath", "Grisvold", "Halberstam",
          "Ilvestri", "Jandorak", "Kerrigan", "Lovrencic", "Marvosi", "Nordquist", "Okonkwo", "Pelletrin", "Quintaro",
          "Rasmovic", "Sandoval", "Terhaven", "Uskovic", "Valdemar", "Westerling", "Yamashiro", "Zoltanyi",
          "Achterberg", "Benedek", "Corvinus", "Delacroix", "Esterhaz", "Tanabe", "Moriyama", "Raghavan", "Sethi"]
# Nations from the browser's region table, and a few outside it.
NATIONS = ["IND", "CHN", "KOR", "JPN", "IRN", "KAZ", "THA", "SGP", "GER", "FRA", "ITA", "GBR", "ESP", "UKR",
           "POL", "CZE", "AUT", "SUI", "NOR", "SWE", "FIN", "HUN", "SRB", "CRO", "SLO", "TUR", "USA", "BRA",
           "ARG", "CAN", "MEX", "EGY", "RSA", "ALG", "KEN", "AUS", "NZL", "FIJ", "XKX", "IOA"]
CITIES = [("Changwon", "KOR"), ("Munich", "GER"), ("New Delhi", "IND"), ("Rio de Janeiro", "BRA"),
          ("Cairo", "EGY"), ("Baku", "AZE"), ("Lima", "PER"), ("Jakarta", "INA"), ("Suhl", "GER"),
          ("Osijek", "CRO"), ("Granada", "ESP"), ("Lonato", "ITA"), ("Tokyo", "JPN"), ("Bangkok", "THA"),
          ("Brisbane", "AUS"), ("Plzen", "CZE"), ("Hannover", "GER"), ("Pune", "IND")]

# Finals per event group: (competition, city index, date). International, regional and national/open
# names by the tier keywords; one name holds a word of each list; two Japanese names (English titles in
# the README); the last two share a city and a date.
FINALS = [
    ("ISSF World Cup Changwon", 0, "2025-04-14"),
    ("ISSF World Championship Munich", 1, "2024-09-02"),
    ("Asian Championship Grand Prix New Delhi", 2, "2025-11-08"),
    ("ISSF World Cup Final Rio de Janeiro", 3, "2023-10-21"),
    ("European Championship Osijek", 9, "2025-06-03"),
    ("SEA Games Bangkok", 13, "2025-12-12"),
    ("Grand Prix of Liberation Plzen", 15, "2024-05-18"),
    ("Oceanian Championship Brisbane", 14, "2024-11-27"),
    ("Sudamericana Open Lima", 6, "2023-08-30"),
    ("National Championship Pune", 17, "2025-01-19"),
    ("\u5168\u65e5\u672c\u30e9\u30a4\u30d5\u30eb\u5c04\u6483\u9078\u624b\u6a29\u5927\u4f1a", 12, "2024-10-05"),
    ("\u6771\u4eac\u30a8\u30a2\u30e9\u30a4\u30d5\u30eb\u8a18\u5ff5\u5927\u4f1a", 12, "2023-12-09"),
    ("Hannover Spring Open", 16, "2025-03-22"),
    ("Hannover Club Masters Cup", 16, "2025-03-22"),
]
SIX_FINALIST_INDEX = 8  # the Sudamericana final: only six finalists in the data

CHAMP_SIM = [
    ("cs_wc_cai_2025", "ISSF World Cup Cairo", 4, "2025-02-17", "international", "senior", GROUPS),
    ("cs_wch_jr_2024", "ISSF Junior World Championship Lima", 6, "2024-10-01", "international", "junior", GROUPS),
    ("cs_ec_gra_2025", "European Championship Granada", 10, "2025-09-10", "continental", "senior", GROUPS),
    ("cs_ac_jkt_2024", "Asian Championship Jakarta", 7, "2024-12-04", "continental", "junior", ["APM", "ARM", "ARW"]),
    ("cs_sea_bkk_2025", "SEA Games Bangkok", 13, "2025-12-10", "regional", "senior", ["APM", "APW", "ARW"]),
    ("cs_gp_plz_2024", "Grand Prix Plzen", 15, "2024-05-16", "regional", "junior", ["ARM", "ARW"]),
    ("cs_nat_pun_2025", "National Championship Pune", 17, "2025-01-15", "national", "senior", GROUPS),
    ("cs_nat_jr_mun_2023", "German Junior Championship Munich", 1, "2023-07-08", "national", "junior", ["APM", "APW"]),
    ("cs_club_lon_2024", "Lonato Club Trophy", 11, "2024-04-27", "club", "senior", ["APW", "ARM"]),
    ("cs_open_suhl_2025", "Suhl Autumn Open", 8, "2025-10-18", None, None, GROUPS),
]


class Engine:
    """Raw Mersenne Twister outputs modulo n."""

    def __init__(self, seed):
        self.random = random.Random(seed)

    def below(self, n):
        return self.random.getrandbits(32) % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def pick(self, items):
        return items[self.below(len(items))]


class People:
    """Invented names, each handed out at most once per event group."""

    def __init__(self, engine):
        self.engine = engine
        self.taken = set()

    def person(self, male):
        while True:
            first = self.engine.pick(MALE if male else FEMALE)
            name = first + " " + self.engine.pick(FAMILY).upper()
            if name not in self.taken:
                self.taken.add(name)
                return name, self.engine.pick(NATIONS)


def distance_of(tenths, step):
    # The middle of the tenth's band keeps the score clear of the truncation edge.
    return (11.0 - tenths / 10.0 - 0.05) * step


def shot_row(engine, number, tenths, weapon):
    step = STEP_MM[weapon]
    distance_mm = distance_of(tenths, step)
    angle = engine.below(3600) / 3600.0 * 2.0 * math.pi
    x = round(distance_mm * math.cos(angle) / 1000.0, 7)
    y = round(distance_mm * math.sin(angle) / 1000.0, 7)
    check = math.floor((min(11.0 - math.hypot(x, y) * 1000.0 / step, 10.9)) * 10.0 + 1e-6) / 10.0
    assert abs(check - tenths / 10.0) < 1e-9, (tenths, check)
    return {"shot_number": number, "score": tenths / 10.0, "x": x, "y": y,
            "inner_ten": math.hypot(x, y) * 1000.0 <= INNER_TEN_MM[weapon]}


def qualification_tenths(engine, total, weapon):
    """60 shots in tenths whose counted total is the given one (whole rings for pistol, tenths for rifle)."""
    if weapon == "AP":
        rings = [engine.between(8, 10) for _ in range(60)]
        while sum(rings) != total:
            index = engine.below(60)
            if sum(rings) < total and rings[index] < 10:
                rings[index] += 1
            elif sum(rings) > total and rings[index] > 7:
                rings[index] -= 1
        return [ring * 10 + engine.below(10) for ring in rings]
    shots = [engine.between(98, 108) for _ in range(60)]
    while sum(shots) != total:
        index = engine.below(60)
        if sum(shots) < total and shots[index] < 109:
            shots[index] += 1
        elif sum(shots) > total and shots[index] > 90:
            shots[index] -= 1
    return shots


def qualification_row(engine, people, group, low, high, with_shots):
    weapon = group[:2]
    male = group[2] == "M"
    name, nation = people.person(male)
    total = engine.between(low, high) if weapon == "AP" else engine.between(low * 10, high * 10)
    tenths = qualification_tenths(engine, total, weapon)
    counted = [t // 10 for t in tenths] if weapon == "AP" else tenths
    series = [sum(counted[i * 10:(i + 1) * 10]) for i in range(6)]
    # The inner ten by position: 4.75 mm (pistol) and 2 mm (rifle) from the centre.
    inner = sum(1 for t in tenths if t >= (104 if weapon == "AP" else 102))
    if weapon == "AP":
        row = {"name": name, "nation": nation, "total": str(total), "total_numeric": float(total),
               "inner_tens": inner, "series": series}
    else:
        row = {"name": name, "nation": nation, "total": f"{total / 10:.1f}", "total_numeric": total / 10.0,
               "inner_tens": inner, "series": [s / 10.0 for s in series]}
    if with_shots:
        row["num_shots"] = 60
        row["shots"] = [shot_row(engine, i + 1, t, weapon) for i, t in enumerate(tenths)]
    return row


def level_bounds(group):
    edges = LEVELS[group]
    return [(edges[i], edges[i + 1] - 1 if i < 4 else edges[5]) for i in range(5)]


def difficulty_data(engine):
    levels, events = {}, {}
    for group in GROUPS:
        people = People(engine)
        bounds = level_bounds(group)
        levels[group] = []
        events[group] = {}
        for tier, (low, high) in zip(TIERS, bounds):
            level = {"level": tier, "min_score": low}
            if tier != "Champion":
                level["max_score"] = high
            levels[group].append(level)
            athletes = [qualification_row(engine, people, group, low, high, False) for _ in range(20)]
            athletes.sort(key=lambda a: -a["total_numeric"])
            events[group][tier] = {"total_athletes": len(athletes), "athletes": athletes}
    return {"levels": levels, "events": events}


def shadow_data(engine, group, tier):
    people = People(engine)
    low, high = dict(zip(TIERS, level_bounds(group)))[tier]
    entries = []
    for _ in range(25):
        row = qualification_row(engine, people, group, low, high, True)
        entries.append(row)
    entries.sort(key=lambda a: -a["total_numeric"])
    result = []
    for rank, row in enumerate(entries, start=1):
        ordered = {"rank": rank, "athlete_running_id": f"{group}-{tier[:3].upper()}-{rank:03d}"}
        ordered.update(row)
        ordered.update({"competition": "", "city": "", "country": "", "date": ""})
        result.append(ordered)
    return {"entries": result}


def final_rows(engine, people, group, competition, city, country, date, count):
    """One final of count finalists: two 5-shot series, then one 2-shot series per elimination."""
    weapon = group[:2]
    low = 96 if weapon == "AR" else 85
    finalists = [people.person(group[2] == "M") for _ in range(8)]
    shots = [[engine.between(low, 109) for _ in range(10)] for _ in range(8)]
    alive = list(range(8))
    ranks = {}
    fired = 10
    while alive:
        for index in alive:
            shots[index].extend(engine.between(low, 109) for _ in range(2))
        fired += 2
        totals = {i: sum(shots[i]) for i in alive}
        if len(alive) > 2:
            out = min(alive, key=lambda i: (totals[i], engine.below(1000)))
            ranks[out] = len(alive)
            alive.remove(out)
        elif fired == 24:
            first, second = sorted(alive, key=lambda i: (-totals[i], engine.below(1000)))
            ranks[first], ranks[second] = 1, 2
            alive = []
    rows = []
    # A short final keeps its medal places and lacks the first eliminated.
    for index in sorted(range(8), key=lambda i: ranks[i])[:count]:
        name, nation = finalists[index]
        tenths = shots[index]
        series = [sum(tenths[0:5]) / 10.0, sum(tenths[5:10]) / 10.0]
        series += [sum(tenths[i:i + 2]) / 10.0 for i in range(10, len(tenths), 2)]
        rows.append({"name": name, "nation": nation, "rank": ranks[index],
                     "total_numeric": round(sum(tenths) / 10.0, 1), "num_shots": len(tenths),
                     "series": [round(s, 1) for s in series],
                     "shots": [shot_row(engine, i + 1, t, weapon) for i, t in enumerate(tenths)],
                     "competition": competition, "city": city, "country": country, "date": date})
    return rows


def finals_data(engine, group):
    people = People(engine)
    entries = []
    for index, (competition, city_index, date) in enumerate(FINALS):
        city, country = CITIES[city_index]
        count = 6 if index == SIX_FINALIST_INDEX else 8
        entries.extend(final_rows(engine, people, group, competition, city, country, date, count))
    return {"entries": entries}


def championship_data(engine):
    competitions = []
    entries = {group: [] for group in GROUPS}
    for ident, name, city_index, date, category, age, events in CHAMP_SIM:
        city, country = CITIES[city_index]
        competition = {"id": ident, "name": name, "city": city, "country": country, "date": date}
        if category is not None:
            competition["category"] = category
        if age is not None:
            competition["age_group"] = age
        competition["events"] = list(events)
        competitions.append(competition)
        for group in events:
            people = People(engine)
            bounds = level_bounds(group)
            size = engine.between(40, 80)
            field = []
            for _ in range(size):
                low, high = bounds[engine.below(5)]
                field.append(qualification_row(engine, people, group, low, high, False))
            field.sort(key=lambda a: (-a["total_numeric"], -a["inner_tens"]))
            for rank, row in enumerate(field, start=1):
                entries[group].append({"name": row["name"], "nation": row["nation"], "rank": rank,
                                       "total": row["total"], "total_numeric": row["total_numeric"],
                                       "inner_tens": row["inner_tens"], "series": row["series"],
                                       "competition_id": ident})
    total = sum(len(rows) for rows in entries.values())
    return {"competitions": competitions, "entries": entries,
            "metadata": {"total_entries": total, "total_competitions": len(competitions)}}


MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]


def latest_month(championship):
    dates = [c["date"] for c in championship["competitions"] if "date" in c]
    if not dates:
        return "April 2026"
    parts = max(dates).split("-")
    if len(parts) < 2:
        return max(dates)
    month = int(parts[1]) if parts[1].isdigit() else 0
    return (MONTHS[month - 1] if 1 <= month <= 12 else parts[1]) + " " + parts[0]


def academy_stats(championship, finals, shadows, difficulty):
    finals_counts = {group: len(finals[group]["entries"]) for group in GROUPS}
    opponents = {group: sum(len(shadows[(group, tier)]["entries"]) for tier in TIERS) for group in GROUPS}
    tiers = {tier: sum(difficulty["events"][group][tier]["total_athletes"] for group in GROUPS) for tier in TIERS}
    return {
        "totalEntries": championship["metadata"]["total_entries"],
        "totalCompetitions": championship["metadata"]["total_competitions"],
        "totalOpponents": sum(opponents.values()),
        "totalFinalists": sum(finals_counts.values()),
        "finalsAPM": finals_counts["APM"], "finalsAPW": finals_counts["APW"],
        "finalsARM": finals_counts["ARM"], "finalsARW": finals_counts["ARW"],
        "opponentsAPM": opponents["APM"], "opponentsAPW": opponents["APW"],
        "opponentsARM": opponents["ARM"], "opponentsARW": opponents["ARW"],
        "rankMeAthletes": sum(tiers.values()),
        "beginnerCount": tiers["Beginner"], "amateurCount": tiers["Amateur"], "proCount": tiers["Pro"],
        "eliteCount": tiers["Elite"], "championCount": tiers["Champion"],
        "latestDate": latest_month(championship),
    }


def write_pack(path, document, key):
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    path.write_bytes(make_pack(text, key))


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
    folder = root / "competitions"
    folder.mkdir(parents=True, exist_ok=True)
    key = parse_key(DEFAULT_KEY)
    engine = Engine(2675)
    difficulty = difficulty_data(engine)
    finals = {group: finals_data(engine, group) for group in GROUPS}
    championship = championship_data(engine)
    shadows = {(group, tier): shadow_data(engine, group, tier) for group in GROUPS for tier in TIERS}
    write_pack(folder / "difficulty_levels.txc", difficulty, key)
    for group in GROUPS:
        write_pack(folder / f"10m_finals_{group}.txc", finals[group], key)
    write_pack(folder / "10m_championship_sim.txc", championship, key)
    for (group, tier), document in shadows.items():
        write_pack(folder / f"10m_shadow_{group}_{tier.lower()}.txc", document, key)
    write_pack(folder / "academy_stats.txc", academy_stats(championship, finals, shadows, difficulty), key)


if __name__ == "__main__":
    main()
