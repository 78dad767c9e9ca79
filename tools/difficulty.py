#!/usr/bin/env python3
"""Measures how hard each level is for the autoplayer's two profiles.

Runs the built game headless once per level, profile and seed (at most six
processes at once), each starting the level on a fresh store and ending when
the autoplayer has seen it end, and reads the autoplayer's result line:
"autoplay: level N won|lost time T shots S headshots H health P".
Writes the table between the markers in docs/design.md (or prints it).

    tools/difficulty.py [--binary build/coverline] [--seeds 1 2 3] [--levels 1-40] [--print]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINE = re.compile(r"^autoplay: level (\d+) (won|lost) time ([\d.]+) shots (\d+) headshots (\d+) health (\d+)$", re.M)
BEGIN = "<!-- difficulty table: tools/difficulty.py writes from here -->"
END = "<!-- difficulty table: end -->"
PROFILES = ("skilled", "casual")
FRAMES = 60 * 60 * 10  # ten minutes of game time: a level not over by then counts as not won


def play(binary, level, skill, seed):
    folder = tempfile.mkdtemp(prefix="coverline-difficulty-")
    try:
        out = subprocess.run(
            [binary, "--headless", "--data-dir", folder, "--seed", str(seed), "--pref-int", f"selectedLevel={level}",
             "--scene", f"level_{level}", "--autoplay", "--autoplay-skill", skill, "--autoplay-results", "1",
             "--frames", str(FRAMES)],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace", check=False).stdout
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    m = LINE.search(out)
    if not m or int(m.group(1)) != level:
        return None  # not over in time
    return {"won": m.group(2) == "won", "time": float(m.group(3)), "shots": int(m.group(4)),
            "heads": int(m.group(5)), "health": float(m.group(6))}


def levels(text):
    a, _, b = text.partition("-")
    return range(int(a), int(b or a) + 1)


def cell(runs):
    done = [r for r in runs if r]
    wins = [r for r in done if r["won"]]
    mean = lambda key, rs: sum(r[key] for r in rs) / len(rs)
    won = f"{len(wins)}/{len(runs)}"
    if not wins:
        return [won, "–", "–", "–", "–"]
    return [won, f"{mean('time', wins):.0f}", f"{mean('shots', wins):.0f}", f"{mean('heads', wins):.1f}",
            f"{mean('health', wins):.0f}"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "coverline"))
    ap.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    ap.add_argument("--levels", type=levels, default=levels("1-40"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--print", action="store_true", help="print the table instead of writing docs/design.md")
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"no game at {args.binary}: build Release first")

    jobs = [(lv, sk, sd) for lv in args.levels for sk in PROFILES for sd in args.seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, args.jobs)) as pool:
        results = dict(zip(jobs, pool.map(lambda j: play(args.binary, *j), jobs)))

    head = "| level | " + " | ".join(f"{p}: wins | time s | shots | head shots | health left" for p in PROFILES) + " |"
    rows = [head, "|" + "---|" * (1 + 5 * len(PROFILES))]
    for lv in args.levels:
        cells = []
        for sk in PROFILES:
            cells += cell([results[(lv, sk, sd)] for sd in args.seeds])
        rows.append(f"| {lv} | " + " | ".join(cells) + " |")
    seeds = " ".join(str(s) for s in args.seeds)
    table = (f"Seeds {seeds}; time, shots, head shots and health left are means over the won runs "
             f"(health left in points of the level's full health).\n\n" + "\n".join(rows))
    if args.print:
        print(table)
        return
    path = os.path.join(ROOT, "docs", "design.md")
    text = open(path, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{path} has no difficulty table markers")
    before, rest = text.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    open(path, "w", encoding="utf-8").write(before + BEGIN + "\n" + table + "\n" + END + after)
    print(f"wrote the table for {len(args.levels)} levels into {path}")


if __name__ == "__main__":
    main()
