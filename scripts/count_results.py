#!/usr/bin/env python3
"""Counts the test cases of one build folder: prints "passed failed skipped".

With --failures it prints instead each failed case and the start of its
message, so that a log of a run far away says what broke.

Each test program writes test-results/<name>.xml (GoogleTest's XML). A program
that CTest ran but that left no XML (a crash, a time-out) counts as one
failure, so nothing that broke disappears from the count.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

build = sys.argv[1]
show_failures = "--failures" in sys.argv[2:]
results = os.path.join(build, "test-results")
passed = failed = skipped = 0
seen = set()
for name in sorted(os.listdir(results)) if os.path.isdir(results) else []:
    if not name.endswith(".xml"):
        continue
    seen.add(name[:-4])
    try:
        root = ET.parse(os.path.join(results, name)).getroot()
    except ET.ParseError:
        failed += 1
        continue
    for case in root.iter("testcase"):
        if case.get("result", "completed") == "skipped" or case.get("status") == "notrun":
            skipped += 1
            continue
        problem = case.find("failure")
        if problem is None:
            problem = case.find("error")
        if problem is not None:
            failed += 1
            if show_failures:
                message = (problem.get("message") or problem.text or "").strip()
                print(f"{name[:-4]}: {case.get('classname')}.{case.get('name')}")
                for line in message.splitlines()[:12]:
                    print(f"    {line}")
        else:
            passed += 1

# Programs CTest reported as failed without a result file.
log = os.path.join(build, "ctest.log")
if os.path.exists(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.search(r"Test\s+#\d+:\s+(\S+)\s+\.+\**\s*(\S.*)$", line)
            if m and "Passed" not in m.group(2) and m.group(1) not in seen:
                failed += 1
if not show_failures:
    print(passed, failed, skipped)
