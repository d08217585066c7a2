#!/usr/bin/env python3
"""Counts the test cases of one build folder: prints "passed failed".

Each test program writes test-results/<name>.xml (GoogleTest's XML). A program
that CTest ran but that left no XML (a crash, a time-out) counts as one
failure, so nothing that broke disappears from the count.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

build = sys.argv[1]
results = os.path.join(build, "test-results")
passed = failed = 0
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
            continue
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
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
print(passed, failed)
