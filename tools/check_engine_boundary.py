#!/usr/bin/env python3
"""Checks that nothing under Plugins/ reaches past the engine's own API into the stand-in.

The plug-in must compile unchanged in a real engine build, where the stand-in does not exist: so no
file of it may include a StandIn/ header or one of the modules' StandInHooks/ headers, or name a
symbol that only the stand-in has (its StandIn... types, functions and macros, and the members that
used to sit on engine types). Prints each finding as file:line and exits 1 if there is any.

    check_engine_boundary.py [ROOT]
"""

import os
import re
import sys

# Headers only the stand-in has.
FORBIDDEN_INCLUDE = re.compile(r'#\s*include\s*[<"]([^>"]*(?:StandIn/|StandInHooks|StandInClassMacros|StandInFormat)[^>"]*)[>"]')
# Symbols only the stand-in has: every name carrying "StandIn" (FStandInEngine, StandInToUtf8,
# STANDIN_CLASS_BODY, CoreStandInHooks, ...) and the stand-in's spies, captures and former members.
FORBIDDEN_SYMBOL = re.compile(
    r"\b(\w*StandIn\w*|\w*STANDIN\w*|FLogCapture|FLogLine|FMessageDialogSpy|FShownMessageDialog|FDllExportSpy|"
    r"GetStdString|GetNumQueuedTasks|DiscardQueuedTasks|GetUnattendedAnswer)\b")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inl", ".cs")


def findings(root):
    plugins = os.path.join(root, "Plugins")
    for folder, _, names in sorted(os.walk(plugins)):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    include = FORBIDDEN_INCLUDE.search(line)
                    if include:
                        yield path, number, "includes the stand-in's header %s" % include.group(1)
                        continue
                    code = line.split("//", 1)[0]
                    for symbol in FORBIDDEN_SYMBOL.finditer(code):
                        yield path, number, "names the stand-in-only symbol %s" % symbol.group(1)


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = list(findings(root))
    for path, number, what in found:
        print("%s:%d: %s" % (os.path.relpath(path, root), number, what))
    if found:
        print("Plugins/ must use only the engine's API: what only the stand-in offers lives in "
              "EngineStandIn/StandIn/ for the host and the tests.")
        return 1
    print("Plugins/ names nothing of the stand-in's own.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
