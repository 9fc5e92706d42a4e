#!/usr/bin/env python3
"""Prints a host report (KestovanHost --report) as a short table: each actor with its location,
rotation and hidden state, then the view target with its field of view and the updates seen.

    tools/report_table.py REPORT
"""

import json
import sys


def number(value):
    # Single-precision values read back with their float noise; a tenth is what a person reads.
    text = "%.1f" % value
    if text.endswith(".0"):
        text = text[:-2]
    return "0" if text == "-0" else text


def triple(values):
    return "(" + ", ".join(number(v) for v in values) + ")"


def table(report):
    rows = [("actor", "location (X, Y, Z)", "rotation (pitch, yaw, roll)", "hidden")]
    for actor in report.get("actors", []):
        rows.append((actor["name"], triple(actor["location"]), triple(actor["rotation"]),
                     "hidden" if actor.get("hidden") else "shown"))
    widths = [max(len(row[n]) for row in rows) for n in range(len(rows[0]))]
    lines = ["  ".join(cell.ljust(widths[n]) for n, cell in enumerate(row)).rstrip() for row in rows]
    lines.insert(1, "  ".join("-" * width for width in widths))
    target = report.get("viewTarget")
    view = "view target: %s" % ("none" if target is None else target)
    for actor in report.get("actors", []):
        if actor["name"] == target and actor.get("fieldOfView") is not None:
            view += ", field of view %s degrees" % number(actor["fieldOfView"])
    lines.append("")
    lines.append(view)
    lines.append("changes seen: %d" % report.get("changesSeen", 0))
    return "\n".join(lines)


def main(argv):
    if len(argv) != 1:
        print("usage: report_table.py REPORT", file=sys.stderr)
        return 2
    try:
        with open(argv[0], encoding="utf-8") as stream:
            report = json.load(stream)
    except (OSError, ValueError) as error:
        print("report_table.py: %s: %s" % (argv[0], error), file=sys.stderr)
        return 1
    print(table(report))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
