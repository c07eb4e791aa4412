#!/usr/bin/env python3
"""The balancing report from autopilot runs (tools/balance.sh runs this).

  balance_report.py plan CAREER.jsonl RUNS       the autopilot command lines to run
  balance_report.py report CAREER.jsonl RUNS.jsonl OUT.md OUT.svg
"""
import json
import sys

CARS = {1: "Hatchback", 2: "Sedan", 3: "Pickup", 4: "Bugee"}
SKILLS = ["new", "casual", "expert"]
CAUSES = ["crash", "zombie", "alien", "alien leap", "robot", "projectile"]


def read(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip().startswith("{")]


def career_upgrades(career):
    """Level -> the upgrades the career drove its last attempt at that level with."""
    out = {}
    for run in career:
        out[run["level"]] = run["upgrades"]
    return out


def upgrade_args(text):
    if text == "none":
        return []
    args = []
    for part in text.split(", "):
        kind, level = part.rsplit(" ", 1)
        args += ["--upgrade", "%s=%s" % (kind, level)]
    return args


def plan(career_path, runs):
    ups = career_upgrades(read(career_path))
    for level, car in CARS.items():
        sets = ["none"] + ([ups[level]] if ups.get(level, "none") != "none" else [])
        for skill in SKILLS:
            for upgrades in sets:
                for seed in range(1, runs + 1):
                    print(" ".join(["--level", str(level), "--car", car, "--skill", skill, "--seed", str(seed)]
                                   + upgrade_args(upgrades)))
        # The expert again over the short cuts, against its runs on the road.
        for seed in range(1, runs + 1):
            print(" ".join(["--level", str(level), "--car", car, "--skill", "expert", "--seed", str(seed), "--cuts"]
                           + upgrade_args(ups.get(level, "none"))))


def damage_text(d):
    parts = ["%s %.0f" % (c, d[c]) for c in CAUSES if d.get(c, 0) >= 0.5]
    return ", ".join(parts) or "none"


def outcome_text(r):
    if r["outcome"] == "finish":
        return "finish"
    why = {"fuel": "fuel gone", "health": "health gone", "stuck": "stuck", "time": "out of time"}[r["outcome"]]
    return "%s at %d of %d m" % (why, r["metres"], r["roadLength"])


def career_table(career):
    rows = ["| Level, car | Try | Bought before | Outcome | Time | Fuel left | Health left | Damage by cause "
            "| Enemies met / chased / attacked / killed (gun) of all | Fuel cans | Pickups |",
            "|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in career:
        rows.append("| %d %s | %d | %s | %s | %.0f s | %d%% | %d%% | %s | %d / %d / %d / %d (%d) of %d | %d of %d | %d of %d |" % (
            r["level"], r["car"], r["attempt"], r["bought"], outcome_text(r), r["seconds"], r["fuelLeft"],
            r["healthLeft"], damage_text(r["damage"]), r["met"], r["chased"], r["attacked"], r["killed"],
            r["gunKills"], r["enemies"], r["fuelCansTaken"], r["fuelCans"], r["pickups"], r["pickupsPlaced"]))
    return rows


def grid(runs):
    """(level, upgrades, skill) -> runs."""
    g = {}
    for r in runs:
        g.setdefault((r["level"], r["upgrades"], r["skill"]), []).append(r)
    return g


def skills_table(runs):
    g = grid(runs)
    rows = ["| Level, car | Upgrades | Skill | Finished | Time (finishes) | Fuel left | Damage by cause (mean) "
            "| Met / chased / attacked (mean) | Pickups (mean) |",
            "|---|---|---|---|---|---|---|---|---|"]
    for (level, upgrades, skill) in sorted(g, key=lambda k: (k[0], k[1] != "none", SKILLS.index(k[2]))):
        rs = g[(level, upgrades, skill)]
        done = [r for r in rs if r["outcome"] == "finish"]
        n = len(rs)
        times = "%.0f-%.0f s" % (min(r["seconds"] for r in done), max(r["seconds"] for r in done)) if done else "-"
        fails = sorted(set(outcome_text(r) for r in rs if r["outcome"] != "finish"))
        finished = "%d of %d" % (len(done), n) + ("" if not fails else " (" + "; ".join(fails[:2]) + ")")
        damage = {c: sum(r["damage"].get(c, 0) for r in rs) / n for c in CAUSES}
        rows.append("| %d %s | %s | %s | %s | %s | %s | %s | %.0f / %.0f / %.0f | %.0f of %d |" % (
            level, CARS[level], upgrades, skill, finished, times,
            "%d%%" % round(sum(r["fuelLeft"] for r in done) / len(done)) if done else "-",
            damage_text(damage), sum(r["met"] for r in rs) / n, sum(r["chased"] for r in rs) / n,
            sum(r["attacked"] for r in rs) / n, sum(r["pickups"] for r in rs) / n, rs[0]["pickupsPlaced"]))
    return rows


def svg(career, runs, path):
    """Two panels: the career's run times per level (with fuel and health left), and the
    finishes per level, skill and upgrade set."""
    w, h = 900, 380
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="white"/>']
    # Panel 1: career, seconds per attempt (bar), fuel and health left (dots).
    x0, y0, pw, ph = 50, 40, 380, 280
    out.append('<text x="%d" y="22" font-size="14">Career, new player: run time (bars), fuel and health left</text>' % x0)
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' % (x0, y0 + ph, x0 + pw, y0 + ph))
    for v in (0, 60, 120, 180):
        y = y0 + ph - ph * v / 200
        out.append('<line x1="%d" y1="%.0f" x2="%d" y2="%.0f" stroke="#ddd"/><text x="%d" y="%.0f" text-anchor="end">%d s</text>'
                   % (x0, y, x0 + pw, y, x0 - 4, y + 4, v))
    out.append('<rect x="%d" y="%.0f" width="%d" height="%.0f" fill="#2a2" opacity="0.08"/>'
               % (x0, y0 + ph - ph * 180 / 200, pw, ph * 120 / 200))
    n = max(1, len(career))
    bw = pw / n
    for i, r in enumerate(career):
        x = x0 + i * bw
        bh = ph * min(r["seconds"], 200) / 200
        colour = "#3a7" if r["outcome"] == "finish" else "#c44"
        out.append('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="%s"/>' % (x + 6, y0 + ph - bh, bw - 12, bh, colour))
        for key, c in (("fuelLeft", "#e90"), ("healthLeft", "#36c")):
            y = y0 + ph - ph * r[key] / 100
            out.append('<circle cx="%.0f" cy="%.0f" r="4" fill="%s"/>' % (x + bw / 2 + (-8 if key == "fuelLeft" else 8), y, c))
        out.append('<text x="%.0f" y="%d" text-anchor="middle">L%d try %d</text>' % (x + bw / 2, y0 + ph + 16, r["level"], r["attempt"]))
    out.append('<text x="%d" y="%d"><tspan fill="#3a7">finish</tspan> <tspan fill="#c44">lost</tspan> '
               '<tspan fill="#e90">fuel left (0-100%%)</tspan> <tspan fill="#36c">health left</tspan> '
               '<tspan fill="#2a2">60-180 s band</tspan></text>' % (x0, y0 + ph + 36))
    # Panel 2: finishes of all runs, per level, skill, without / with upgrades.
    x1 = 500
    pw2 = 370
    out.append('<text x="%d" y="22" font-size="14">Finishes per level: skill, without / with upgrades</text>' % x1)
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' % (x1, y0 + ph, x1 + pw2, y0 + ph))
    g = grid(runs)
    colours = {"new": "#c84", "casual": "#48c", "expert": "#4a4"}
    gw = pw2 / 4
    for level in range(1, 5):
        keys = sorted({k for k in g if k[0] == level}, key=lambda k: (k[1] != "none", SKILLS.index(k[2])))
        bw2 = (gw - 10) / max(1, len(keys))
        for j, k in enumerate(keys):
            rs = g[k]
            share = sum(r["outcome"] == "finish" for r in rs) / len(rs)
            x = x1 + (level - 1) * gw + 5 + j * bw2
            bh = ph * share
            out.append('<rect x="%.1f" y="%.0f" width="%.1f" height="%.0f" fill="%s" opacity="%s"/>'
                       % (x, y0 + ph - bh, bw2 - 1, bh, colours[k[2]], "1" if k[1] != "none" else "0.45"))
        out.append('<text x="%.0f" y="%d" text-anchor="middle">Level %d</text>' % (x1 + (level - 0.5) * gw, y0 + ph + 16, level))
    out.append('<text x="%d" y="%d">pale: no upgrades, solid: the career\'s; '
               '<tspan fill="#c84">new</tspan> <tspan fill="#48c">casual</tspan> <tspan fill="#4a4">expert</tspan>; '
               'height: share finished</text>' % (x1, y0 + ph + 36))
    out.append('</svg>')
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def cuts_table(road_runs, cut_runs):
    """The expert on the road against the expert over the short cuts, same car and upgrades."""
    g = grid(road_runs)
    rows = ["| Level, car | Upgrades | Finished, road / cuts | Time on the road | Time over the cuts | Gained "
            "| Health left, road / cuts | Pickups, road / cuts |",
            "|---|---|---|---|---|---|---|---|"]
    for (level, upgrades, skill), rs in sorted(grid(cut_runs).items()):
        road = g.get((level, upgrades, skill), [])
        if not road:
            continue

        def mean(runs, key):
            done = [r for r in runs if r["outcome"] == "finish"]
            return sum(r[key] for r in done) / len(done) if done else float("nan")
        t_road, t_cut = mean(road, "seconds"), mean(rs, "seconds")
        rows.append("| %d %s | %s | %d of %d / %d of %d | %.1f s | %.1f s | %+.1f s | %.0f%% / %.0f%% | %.0f / %.0f |" % (
            level, CARS[level], upgrades, sum(r["outcome"] == "finish" for r in road), len(road),
            sum(r["outcome"] == "finish" for r in rs), len(rs), t_road, t_cut, t_road - t_cut,
            mean(road, "healthLeft"), mean(rs, "healthLeft"),
            sum(r["pickups"] for r in road) / len(road), sum(r["pickups"] for r in rs) / len(rs)))
    return rows


def report(career_path, runs_path, md_path, svg_path):
    career, all_runs = read(career_path), read(runs_path)
    runs = [r for r in all_runs if not r.get("cuts")]
    cut_runs = [r for r in all_runs if r.get("cuts")]
    done = career and career[-1]["level"] == 4 and career[-1]["outcome"] == "finish"
    lines = ["# Balance: the difficulty curve, replayed by the autopilot", "",
             "Made by `tools/balance.sh` (the autopilot in `tools/autopilot/`, headless, driving only through the",
             "car's static inputs). Do not edit by hand.", "",
             "![Career and finishes](balance.svg)", "",
             "## Career, new player", "",
             "Level 1 with the Hatchback as it comes; before each run the components saved so far buy the car's",
             "upgrades, fuel and durability first; a lost level is tried again (its pickups stay saved). "
             + ("The career finishes all four levels." if done else "**The career does not finish all four levels.**"), ""]
    lines += career_table(career)
    lines += ["", "## Every level at every skill", "",
              "Each line is %d runs (seeds 1-%d) of the level's car, as it comes and with the upgrades the career drove"
              % (max(1, len(runs) // max(1, len(grid(runs)))), max(1, len(runs) // max(1, len(grid(runs))))),
              "that level with. Met: within 10 m of the car; chased: the car within the creature's radius while it",
              "could drive; attacked: the creature struck or shot.", ""]
    lines += skills_table(runs)
    if cut_runs:
        lines += ["", "## Short cuts", "",
                  "The expert with the upgrades the career drove each level with, on the road and again over the",
                  "level's short cuts (`--cuts`); times and health are means over the finishes.", ""]
        lines += cuts_table([r for r in runs if r["skill"] == "expert"], cut_runs)
    with open(md_path, "w") as f:
        f.write("\n".join(lines) + "\n")
    svg(career, runs, svg_path)


if __name__ == "__main__":
    if sys.argv[1] == "plan":
        plan(sys.argv[2], int(sys.argv[3]))
    else:
        report(*sys.argv[2:6])
