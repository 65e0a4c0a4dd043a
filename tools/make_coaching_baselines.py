#!/usr/bin/env python3
"""Makes the coach's built-in baselines pack, assets/coaching/mentorix_baselines_v1.2.1.txc.

Sample data: every value is invented to look plausible for 10 m air pistol and air rifle
qualification shooting. It is not drawn from any real results. The document has the shape the
coach reads (versions, per-event qualification blocks for AP_M, AP_W, AR_M and AR_W, and the tier
tables for AP and AR); the same run always writes the same pack.

    tools/make_coaching_baselines.py [assets folder]   (default: assets/ of the repository)
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_data_pack import DEFAULT_KEY, make_pack, parse_key  # noqa: E402

VERSION = "1.2.1-sample"


def spread(p50, step):
    """Six ascending percentiles around a median (for every metric p10 holds the smallest value)."""
    offsets = {"p10": -2.2, "p25": -1.0, "p50": 0.0, "p75": 1.0, "p90": 2.0, "p95": 2.6}
    return {k: round(p50 + v * step, 1) for k, v in offsets.items()}


def pistol_block(base):
    bands = {"above_585": 31.0, "580_585": 35.5, "575_580": 39.0, "570_575": 43.0, "560_570": 48.5,
             "550_560": 55.0, "540_550": 61.0, "below_540": 70.0}
    return {
        "total_score": spread(base, 6.0),
        "group_size_mm": spread(44.0, 5.0),
        "mean_radius_from_mpi_mm": spread(15.0, 1.8),
        "shot_interval_seconds": {"p10": 38.0, "p25": 46.0, "p50": 55.0, "p75": 66.0, "p90": 80.0},
        "score_to_group_size": {k: {"avg_group_size": v, "median_group_size": round(v - 1.5, 1),
                                    "count": 400 + 37 * i} for i, (k, v) in enumerate(bands.items())},
        "series_fatigue": {f"series_{n}": {"mean": round(base / 6 + (0.3, 0.1, 0.0, -0.1, -0.2, 0.1)[n - 1], 2)}
                           for n in range(1, 7)},
        "clock_position_pct": {str(h): v for h, v in zip(range(1, 13),
                                                         (8.1, 8.4, 8.9, 8.6, 8.3, 8.7, 8.5, 8.2, 8.0, 7.9, 8.2, 8.2))},
        "shot_sequence_momentum": {"integer_scoring": {"avg_after_10": 9.41, "avg_after_9": 9.27,
                                                       "avg_after_below_9": 9.02}},
    }


def rifle_block(base):
    bands = {"above_630": 7.5, "628_630": 8.4, "625_628": 9.3, "620_625": 10.6, "610_620": 12.4,
             "600_610": 14.8, "below_600": 18.0}
    return {
        "total_score": spread(base, 3.5),
        "group_size_mm": spread(11.0, 1.4),
        "mean_radius_from_mpi_mm": spread(3.6, 0.45),
        "shot_interval_seconds": {"p10": 30.0, "p25": 37.0, "p50": 45.0, "p75": 55.0, "p90": 68.0},
        "score_to_group_size": {k: {"avg_group_size": v, "median_group_size": round(v - 0.4, 1),
                                    "count": 500 + 41 * i} for i, (k, v) in enumerate(bands.items())},
        "series_fatigue": {f"series_{n}": {"mean": round(base / 6 + (0.2, 0.1, 0.0, -0.1, -0.15, 0.05)[n - 1], 2)}
                           for n in range(1, 7)},
        "clock_position_pct": {str(h): v for h, v in zip(range(1, 13),
                                                         (8.3, 8.4, 8.5, 8.4, 8.2, 8.3, 8.4, 8.3, 8.2, 8.3, 8.4, 8.3))},
        "shot_sequence_momentum": {"integer_scoring": {"avg_after_10": 9.86, "avg_after_9": 9.71,
                                                       "avg_after_below_9": 9.55}},
    }


def tiers(values):
    names = ["elite", "world_class", "international", "national", "competitive", "developing"]
    texts = ["Elite: final-level qualification scores", "World class: regular finalist range",
             "International: competitive at continental level", "National: national championship level",
             "Competitive: club and regional competition level", "Developing: building the basics"]
    return {"qualification": {n: {"min_score": v, "description": t} for n, v, t in zip(names, values, texts)}}


def document():
    return {
        "version": VERSION,
        "sample_data": True,
        "total_shots_analyzed": 1284000,
        "total_sessions_analyzed": 21400,
        "events": {
            "AP_M": {"qualification": pistol_block(571.0)},
            "AP_W": {"qualification": pistol_block(566.0)},
            "AR_M": {"qualification": rifle_block(624.0)},
            "AR_W": {"qualification": rifle_block(622.5)},
        },
        "performance_tiers": {
            "AP": tiers([585, 578, 570, 560, 545, 0]),
            "AR": tiers([632, 628, 622, 612, 598, 0]),
        },
    }


def main():
    assets = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets"
    text = json.dumps(document(), indent=1, sort_keys=False).encode("utf-8")
    out = assets / "coaching" / "mentorix_baselines_v1.2.1.txc"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(make_pack(text, parse_key(DEFAULT_KEY)))
    print(f"wrote {out} ({len(text)} bytes of JSON)")


if __name__ == "__main__":
    main()
