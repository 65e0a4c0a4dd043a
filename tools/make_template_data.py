#!/usr/bin/env python3
"""Makes the built-in competition templates' data packs under assets/templates/.

Everything is invented: the entry rows of the open championship (99 rows, 49
air pistol and 50 air rifle) and the relay schedule of the state
championship (24 relays, 943 shooters on lanes). A fixed engine gives the same
data on every run: the raw 32-bit outputs of Python's Mersenne Twister seeded
with 2026, taken modulo n.

    tools/make_template_data.py [assets folder]   (default: assets/ of the repository)
"""

import csv
import io
import json
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_data_pack import DEFAULT_KEY, make_pack, parse_key  # noqa: E402

MALE = ["Arun", "Bhavin", "Chetan", "Dhruv", "Eshan", "Farhan", "Gautam", "Harish", "Ishaan", "Jatin",
        "Kunal", "Lokesh", "Manav", "Nikhil", "Omkar", "Pranav", "Rohan", "Sahil", "Tarun", "Uday",
        "Varun", "Yash", "Zubin", "Aditya", "Kabir"]
FEMALE = ["Aditi", "Bhavna", "Charu", "Diya", "Esha", "Gauri", "Ira", "Juhi", "Kavya", "Lavanya",
          "Meera", "Nisha", "Pooja", "Riya", "Sana", "Tara", "Urvi", "Vani", "Yamini", "Zoya"]
FAMILY = ["Alvekar", "Bhorkar", "Chandrel", "Dasmukh", "Erande", "Gokhlani", "Halvade", "Jorvekar",
          "Kelapure", "Lonarkar", "Mhaskel", "Nivsarkar", "Pendhare", "Raskute", "Sonvane", "Thorvel"]
CLUBS = ["Riverside Rifle Club", "Hillcrest Shooting Academy", "Lakeview Marksmen", "Northgate Range",
         "Sunridge Shooters", "Old Fort Air Sports", "Greenfield Target Club", "Bayline Pistol Club"]
DISTRICTS = ["Ambervale", "Birchmoor", "Cedarholt", "Dunmere", "Elmstead", "Fernwick", "Glenmarsh",
             "Hollowby", "Ironvale", "Juniper Bay"]


class Engine:
    """Raw Mersenne Twister outputs modulo n."""

    def __init__(self, seed):
        self.random = random.Random(seed)

    def below(self, n):
        return self.random.getrandbits(32) % n


def name_of(engine, male):
    first = MALE[engine.below(len(MALE))] if male else FEMALE[engine.below(len(FEMALE))]
    return first + " " + FAMILY[engine.below(len(FAMILY))]


# --- the open championship's entry rows ---------------------------------------

AP = {("M", "open"): "IS-07", ("M", "junior"): "IS-08", ("M", "youth"): "IS-09", ("M", "subYouth"): "IS-15",
      ("M", "masters"): "IS-19", ("F", "open"): "IS-10", ("F", "junior"): "IS-11", ("F", "youth"): "IS-12",
      ("F", "subYouth"): "IS-16", ("F", "masters"): "IS-20"}
AR = {("M", "open"): "IS-01", ("M", "junior"): "IS-02", ("M", "youth"): "IS-03", ("M", "subYouth"): "IS-13",
      ("F", "open"): "IS-04", ("F", "junior"): "IS-05", ("F", "youth"): "IS-06", ("F", "subYouth"): "IS-14"}


def category_of(age):
    if age < 15:
        return "subYouth"
    if age < 18:
        return "youth"
    if age < 21:
        return "junior"
    if age >= 50:
        return "masters"
    return None


def entry_row(engine, weapon, male=None, name=None, age=None, club=None, taken=None):
    if male is None:
        male = engine.below(3) != 0
    if name is None:
        # New people only: a drawn name already entered would merge two shooters into one.
        name = name_of(engine, male)
        while taken is not None and name in taken:
            name = name_of(engine, male)
        if taken is not None:
            taken.add(name)
    if age is None:
        age = 13 + engine.below(50)
    if club is None:
        club = CLUBS[engine.below(len(CLUBS))]
    gender = "M" if male else "F"
    matches = [weapon[(gender, "open")]]
    category = category_of(age)
    if category and (gender, category) in weapon:
        matches.append(weapon[(gender, category)])
    return {"name": name, "age": age, "club": club, "male": male, "matches": matches}


def open_entries(engine):
    taken = set()
    rows = [entry_row(engine, AP, taken=taken) for _ in range(49)]
    # Cross-weapon shooters: the same people entered again for air rifle, written differently.
    variants = [lambda n: n.upper(), lambda n: n.replace(" ", "  "), lambda n: n + ".", lambda n: n.lower()]
    ar = []
    for index, source in enumerate(rows[:4]):
        ar.append(entry_row(engine, AR, male=source["male"], name=variants[index](source["name"]),
                            age=source["age"], club=source["club"]))
    # The same name with the other gender is another person.
    other = rows[4]
    ar.append(entry_row(engine, AR, male=not other["male"], name=other["name"], age=other["age"]))
    while len(ar) < 50:
        ar.append(entry_row(engine, AR, taken=taken))
    # A match number of no event is skipped by the builder.
    ar[-1]["matches"].append("IS-99")
    return rows + ar


# --- the state championship's relay schedule -----------------------------------

# Match numbers by (rule set, weapon, category) and gender.
STATE_EVENTS = {
    ("ISSF", "Rifle", "open"): ("OC116", "OC122"), ("ISSF", "Rifle", "junior"): ("OC117", "OC123"),
    ("ISSF", "Rifle", "youth"): ("OC118", "OC124"), ("ISSF", "Rifle", "seniorMasters"): ("OC119", "OC125"),
    ("ISSF", "Rifle", "masters"): ("OC120", "OC126"), ("ISSF", "Rifle", "superMasters"): ("OC168", "OC169"),
    ("ISSF", "Rifle", "subYouth"): ("OC190", "OC191"),
    ("ISSF", "Pistol", "open"): ("OC152", "OC158"), ("ISSF", "Pistol", "junior"): ("OC153", "OC159"),
    ("ISSF", "Pistol", "youth"): ("OC154", "OC160"), ("ISSF", "Pistol", "seniorMasters"): ("OC155", "OC161"),
    ("ISSF", "Pistol", "masters"): ("OC156", "OC162"), ("ISSF", "Pistol", "superMasters"): ("OC175", "OC176"),
    ("ISSF", "Pistol", "subYouth"): ("OC194", "OC195"),
    ("NR", "Rifle", "open"): ("S-19", "S-21"), ("NR", "Rifle", "junior"): ("S-22", "S-24"),
    ("NR", "Rifle", "youth"): ("S-25", "S-26"), ("NR", "Rifle", "seniorMasters"): ("S-27", "S-28"),
    ("NR", "Rifle", "masters"): ("S-79", "S-80"), ("NR", "Rifle", "superMasters"): ("S-105", "S-106"),
    ("NR", "Rifle", "subYouth"): ("S-65", "S-66"),
    ("NR", "Pistol", "open"): ("S-51", "S-53"), ("NR", "Pistol", "junior"): ("S-54", "S-56"),
    ("NR", "Pistol", "youth"): ("S-57", "S-58"), ("NR", "Pistol", "seniorMasters"): ("S-59", "S-60"),
    ("NR", "Pistol", "masters"): ("S-85", "S-87"), ("NR", "Pistol", "superMasters"): ("S-112", "S-113"),
    ("NR", "Pistol", "subYouth"): ("S-67", "S-68"),
}
CATEGORIES = ["junior", "youth", "seniorMasters", "masters", "superMasters", "subYouth"]
TYPES = ["ISSF Pistol", "NR Pistol", "ISSF Rifle", "NR Rifle"]
STARTS = [(8, 30), (10, 0), (11, 30), (13, 0), (14, 30), (16, 0)]
RELAYS = 24
SHOOTERS = 943


def clock(hour, minute):
    half = "AM" if hour < 12 else "PM"
    return f"{(hour - 1) % 12 + 1}:{minute:02d} {half}"


def state_schedule(engine):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["Relay", "Type", "Day", "ReportingTime", "MatchStart", "MatchEnd", "Lane", "CompNumber",
                     "Name", "Gender", "District", "Events"])
    # 7 relays of 40 lanes and 17 of 39: 943 shooters, each on one lane.
    bib = 100
    for relay in range(1, RELAYS + 1):
        kind = TYPES[(relay - 1) % len(TYPES)]
        rule, weapon = kind.split(" ")
        day = (relay - 1) // len(STARTS) + 1
        hour, minute = STARTS[(relay - 1) % len(STARTS)]
        end_hour, end_minute = hour + 1 + (minute + 15) // 60, (minute + 15) % 60
        lanes = 40 if relay <= 7 else 39
        for lane in range(1, lanes + 1):
            bib += 1
            male = engine.below(5) < 3
            name = name_of(engine, male)
            district = DISTRICTS[engine.below(len(DISTRICTS))]
            index = 0 if male else 1
            events = [STATE_EVENTS[(rule, weapon, "open")][index]]
            if engine.below(3) != 0:
                category = CATEGORIES[engine.below(len(CATEGORIES))]
                events.append(STATE_EVENTS[(rule, weapon, category)][index])
            writer.writerow([relay, kind, f"Day {day}", clock(hour - (1 if minute < 30 else 0), (minute + 30) % 60),
                             clock(hour, minute), clock(end_hour, end_minute), lane, bib, name,
                             "M" if male else "F", district, ",".join(events)])
    assert bib - 100 == SHOOTERS
    return out.getvalue()


def write_pack(path, document, key):
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    path.write_bytes(make_pack(text, key))


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
    folder = root / "templates"
    folder.mkdir(parents=True, exist_ok=True)
    key = parse_key(DEFAULT_KEY)
    engine = Engine(2026)
    write_pack(folder / "open_entries.txc", {"entries": open_entries(engine)}, key)
    write_pack(folder / "state_schedule.txc", {"csv": state_schedule(engine)}, key)


if __name__ == "__main__":
    main()
