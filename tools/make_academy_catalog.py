#!/usr/bin/env python3
"""Makes the built-in catalogue and competitor files of the range championship simulation under
assets/tx_academy/.

Everything is invented sample data (people, competitions, totals, shots and their times), made by the
same fixed engine and name lists as tools/make_historical_data.py, seeded here with 8117. Per event
group (APM, APW, ARM, ARW) it holds three qualifications (a 60-shot one, a 40-shot youth one and a
decimal-scored one), one 8-seat final with its firing-window tags and one final of 7 that is never
offered; and para qualifications and 8-seat para finals over several classes. Both competitor-file
layouts occur: a "competitions" object keyed by competition id, and a top-level "competitors" list.
Each group's first qualification holds one competitor with five early extra shots and one whose first
shot lies after ten minutes, so the shot normalisation has something to do.

Shot positions are in millimetres from the centre; their score is what the 10 m linear scoring gives.

    tools/make_academy_catalog.py [assets folder]   (default: assets/ of the repository)
"""

import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_data_pack import DEFAULT_KEY, make_pack, parse_key  # noqa: E402
from make_historical_data import (GROUPS, STEP_MM, INNER_TEN_MM, LEVELS, Engine, People,  # noqa: E402
                                  qualification_tenths, distance_of)

CITIES = [("Veloria", "Astrania"), ("Kestrel Bay", "Norlund"), ("Montclare", "Vallonia"),
          ("São Arvelo", "Lusandra"), ("Brenholm", "Norlund"), ("Castelmoro", "Vallonia"),
          ("Oduya", "Kemaru"), ("Treviska", "Astrania")]

# (id suffix, competition name, city index, date, shots, decimal, layout): per group.
QUALIFICATIONS = [
    ("og", "Olympic Games", 0, "2024-07-28", 60, None, "keyed"),
    ("yog", "Youth Olympic Games", 6, "2023-10-04", 40, None, "flat"),
    ("wc", "ISSF World Cup", 2, "2025-04-12", 60, True, "keyed"),
    ("mc", "Meridian Cup Café Trophy", 3, "2022-03-19", 60, None, "keyed"),
    ("ec", "European Championship", 5, "", 60, None, "flat"),
]
PARA_CLASSES = [("SH1", "SH1 Pistol", "AP"), ("SH1", "SH1 Rifle", "AR"), ("SH2", "SH2 Rifle", "AR"),
                ("VI", "Visually Impaired", "AR")]


def shot(engine, number, tenths, weapon, time_ms, window=None):
    step = STEP_MM[weapon]
    distance = distance_of(tenths, step)
    angle = engine.below(3600) / 3600.0 * 2.0 * math.pi
    x = round(distance * math.cos(angle), 4)
    y = round(distance * math.sin(angle), 4)
    row = {"n": number, "t": time_ms, "s": tenths / 10.0,
           "i": math.hypot(x, y) <= INNER_TEN_MM[weapon], "x": x, "y": y}
    if window is not None:
        row["w"] = window
    return row


def qualification_field(engine, group, size, shots_total, decimal, quirks):
    weapon = group[:2]
    people = People(engine)
    low, high = LEVELS[group][1], LEVELS[group][5]
    rows = []
    for index in range(size):
        name, nation = people.person(group[2] == "M")
        total = engine.between(low, high) if weapon == "AP" else engine.between(low * 10, high * 10)
        tenths = qualification_tenths(engine, total, weapon)[:shots_total]
        start = engine.between(20000, 240000)
        if quirks and index == 1:
            start = 600001 + engine.between(0, 60000)
        gap = (4200000 if shots_total == 60 else 2800000) // shots_total
        times = [start + i * gap + engine.between(-15000, 15000) for i in range(len(tenths))]
        extra = 5 if quirks and index == 0 else 0
        shots = [shot(engine, i + 1, t, weapon, times[i]) for i, t in enumerate(tenths)]
        # Early extra shots: the normalisation keeps the last ones by time.
        shots += [shot(engine, len(tenths) + k + 1, 80, weapon, start - 10000 * (k + 1)) for k in range(extra)]
        # The file order of shots is not their time order.
        shots.reverse()
        counted = sum(s // 10 for s in tenths) if (weapon == "AP" and not decimal) else sum(tenths) / 10.0
        rows.append({"name": name, "nation": nation, "total": float(counted),
                     "inner_tens": sum(1 for s in shots[:shots_total] if s["i"]), "shots": shots})
    rows.sort(key=lambda r: -r["total"])
    for rank, row in enumerate(rows, start=1):
        row["rank"] = rank
    return [{"rank": r["rank"], "name": r["name"], "nation": r["nation"], "total": r["total"],
             "inner_tens": r["inner_tens"], "shots": r["shots"]} for r in rows]


def final_field(engine, group, count):
    weapon = group[:2]
    people = People(engine)
    rows = []
    for _ in range(8):
        name, nation = people.person(group[2] == "M")
        shots = []
        for number in range(1, 25):
            window = "series1" if number <= 5 else "series2" if number <= 10 else f"single_{number}"
            offset = ((number - 1) % 5) * 45000 + engine.between(5000, 30000) if number <= 10 \
                else engine.between(8000, 45000)
            shots.append(shot(engine, number, engine.between(96 if weapon == "AR" else 85, 109), weapon, offset,
                              window))
        rows.append({"name": name, "nation": nation, "shots": shots,
                     "total": round(sum(s["s"] for s in shots), 1)})
    rows.sort(key=lambda r: -r["total"])
    return [{"rank": rank, "name": r["name"], "nation": r["nation"], "total": r["total"], "inner_tens": None,
             "shots": r["shots"]} for rank, r in enumerate(rows[:count], start=1)]


def entry(ident, competition_id, name, city_index, date, code, event_name, sub, is_final, group, decimal,
          shots, count, asset, para=None):
    city, country = CITIES[city_index]
    weapon = group[:2]
    event = {"id": ident, "competition_id": competition_id, "competition_name": name, "city": city,
             "country": country, "date": date, "event_code": code, "event_name": event_name,
             "sub_event_name": sub, "is_final": is_final, "discipline": weapon, "distance": "10m",
             "gender": group[2] if group[2] == "M" else "W", "decimal_scoring": decimal, "shots_total": shots,
             "time_limit_ms": 0 if is_final else (4500000 if shots == 60 else 3000000),
             "duration_ms": 0 if is_final else (4380000 if shots == 60 else 2880000),
             "competitor_count": count, "asset_path": asset, "para": para is not None,
             "para_class": para[0] if para else None, "para_class_label": para[1] if para else None}
    return event


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
    folder = root / "tx_academy"
    folder.mkdir(parents=True, exist_ok=True)
    key = parse_key(DEFAULT_KEY)
    engine = Engine(8117)
    files = {}
    events = []
    for group in GROUPS:
        weapon_name = "10m Air Pistol" if group[:2] == "AP" else "10m Air Rifle"
        gender_name = "Men" if group[2] == "M" else "Women"
        keyed = f"assets/tx_academy/qual_{group}.json"
        for number, (suffix, name, city, date, shots, decimal, layout) in enumerate(QUALIFICATIONS):
            ident = f"{group.lower()}_{suffix}_q"
            size = engine.between(40, 60)
            field = qualification_field(engine, group, size, shots, decimal, number == 0)
            competition_id = f"{group.lower()}_{suffix}"
            if layout == "keyed":
                files.setdefault(keyed, {"competitions": {}})["competitions"][competition_id] = \
                    {"competitors": field}
                asset = keyed
            else:
                asset = f"assets/tx_academy/{ident}.json"
                files[asset] = {"competitors": field}
                competition_id = None
            events.append(entry(ident, competition_id, f"{name} {date[:4]}".strip() if date else name, city, date,
                                group, f"{weapon_name} {gender_name}", "Qualification", False, group,
                                decimal, shots, size, asset))
        for count, suffix in ((8, "wc"), (7, "mc")):
            ident = f"{group.lower()}_{suffix}_f{count}"
            asset = f"assets/tx_academy/{ident}.json"
            files[asset] = {"competitors": final_field(engine, group, count)}
            events.append(entry(ident, None, "ISSF World Cup 2025" if count == 8 else "Meridian Cup 2022", 2,
                                "2025-04-13" if count == 8 else "2022-03-20", group, f"{weapon_name} {gender_name}",
                                "Final", True, group, True, 24, count, asset))
    para_asset = "assets/tx_academy/para.json"
    para = {"competitions": {}}
    for number, (code, label, weapon) in enumerate(PARA_CLASSES):
        group = weapon + ("M" if number % 2 == 0 else "W")
        qualification = f"para_{code.lower()}_{weapon.lower()}_q"
        size = engine.between(20, 30)
        para["competitions"][qualification] = {"competitors": qualification_field(engine, group, size, 60, None,
                                                                                    False)}
        events.append(entry(qualification, qualification, "WSPS World Cup 2025", 7, "2025-05-20",
                            f"P{code}{weapon}", f"{label} Qualification", "", False, group, weapon == "AR", 60,
                            size, para_asset, (code, label)))
        final = f"para_{code.lower()}_{weapon.lower()}_f"
        para["competitions"][final] = {"competitors": final_field(engine, group, 8)}
        events.append(entry(final, final, "WSPS World Cup 2025", 7, "2025-05-21", f"P{code}{weapon}",
                            f"{label} Final", "", True, group, True, 24, 8, para_asset, (code, label)))
    files[para_asset] = para
    files["assets/tx_academy/catalog.json"] = {"events": events}
    for asset, document in files.items():
        text = json.dumps(document, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        (folder / pathlib.Path(asset).with_suffix(".txc").name).write_bytes(make_pack(text, key))


if __name__ == "__main__":
    main()
