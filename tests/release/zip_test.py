#!/usr/bin/env python3
"""The release zip as a user meets it, under Wine.

Usage: zip_test.py ZIP BUILD-FOLDER

Unzips ZIP (dist/Ruvo-<version>-win32.zip) into a folder whose path has
spaces and Japanese characters, below BUILD-FOLDER/zip-test, and runs the
build's ruvo_zip_tests.exe in steps over it:

  1. the zip holds exactly the install layout; RuvoConvert --version names
     the zip's version; every file's version resource too; a command added
     through the add-command dialog is there after a restart;
  2. the zip unzipped over the folder again (an upgrade): still there;
  3. the programs staged over the folder as scripts/run stages them: still
     there.

Each step writes GoogleTest's XML to BUILD-FOLDER/zip-test/test-results,
the checks made here too, so scripts/count_results.py counts them all.
Exit code 0 when everything passed. Needs a display (DISPLAY, or the build
folder's xvfb-display that scripts/test writes).
"""
import os
import shutil
import subprocess
import struct
import sys
import zipfile
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYOUT = [
    "DB_Filters/Lintel.dll",
    "DB_Filters/Tabular.dll",
    "Ruvo.exe",
    "RuvoConvert.exe",
    "RuvoKeyEdit.exe",
    "はじめにお読みください.txt",
]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_results(results, name, cases):
    """cases: (case name, failure message or None)."""
    failures = sum(1 for _, problem in cases if problem)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<testsuites tests="{len(cases)}" failures="{failures}">',
             f'  <testsuite name="{name}" tests="{len(cases)}" failures="{failures}">']
    for case, problem in cases:
        if problem:
            lines.append(f'    <testcase name="{case}" classname="{name}">')
            lines.append(f'      <failure message={quoteattr(problem)}/>')
            lines.append('    </testcase>')
        else:
            lines.append(f'    <testcase name="{case}" classname="{name}"/>')
    lines += ['  </testsuite>', '</testsuites>', '']
    with open(os.path.join(results, name + ".xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def large_address_aware(program):
    """Whether a 32-bit program's header lets it use addresses above 2 GB; a
    64-bit program always can."""
    header = struct.unpack_from("<I", program, 0x3C)[0]
    if program[header:header + 4] != b"PE\0\0":
        return False
    machine, = struct.unpack_from("<H", program, header + 4)
    characteristics, = struct.unpack_from("<H", program, header + 22)
    return machine != 0x14C or bool(characteristics & 0x20)


def main():
    zip_path, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.environ.get("DISPLAY") and not os.path.exists(os.path.join(build, "xvfb-display")):
        print("zip_test.py: no display: set DISPLAY (start Xvfb) first", file=sys.stderr)
        return 2
    base = os.path.basename(zip_path)
    version = base[len("Ruvo-"):].rsplit("-", 1)[0]
    work = os.path.join(build, "zip-test")
    shutil.rmtree(work, ignore_errors=True)
    results = os.path.join(work, "test-results")
    os.makedirs(results)
    folder = os.path.join(work, "ユーザー の フォルダ", f"Ruvo {version}")
    os.makedirs(folder)
    program = os.path.join(build, "tests", "release", "ruvo_zip_tests.exe")
    env = dict(os.environ, RUVO_BUILD_DIR=build, RUVO_ZIP_FOLDER=windows_path(folder),
               RUVO_ZIP_VERSION=version)
    wine_run = os.path.join(ROOT, "scripts", "wine-run")

    def unzip():
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(folder)

    def windows_step(name, cases):
        print(f"--- {name}", flush=True)
        xml = windows_path(os.path.join(results, name + ".xml"))
        subprocess.run([wine_run, program, f"--gtest_filter={cases}", f"--gtest_output=xml:{xml}"],
                       env=env, stdin=subprocess.DEVNULL, timeout=300)

    # What the user downloads.
    cases = []
    with zipfile.ZipFile(zip_path) as archive:
        names = [info.filename for info in archive.infolist()]
        stamps = {info.date_time for info in archive.infolist()}
    problem = None
    if names != LAYOUT:
        problem = ("the zip holds " + ", ".join(names) + "\ninstead of " + ", ".join(LAYOUT))
    elif len(stamps) != 1:
        problem = f"the entries carry {len(stamps)} different times"
    cases.append(("HoldsExactlyTheInstallLayoutInOrder", problem))
    with zipfile.ZipFile(zip_path) as archive:
        small = [name for name in names if name.endswith(".exe") and not large_address_aware(archive.read(name))]
    cases.append(("ThirtyTwoBitProgramsUseMoreThanTwoGigabytes",
                  "not large-address-aware (2 GB of address space): " + ", ".join(small) if small else None))
    unzip()
    converter = subprocess.run([wine_run, os.path.join(folder, "RuvoConvert.exe"), "--version"],
                               env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    said = converter.stdout.decode("utf-8", "replace")
    expected = f"RuvoConvert {version}\n"
    cases.append(("ConverterNamesTheZipsVersion",
                  None if converter.returncode == 0 and said == expected else
                  f"RuvoConvert --version printed {said!r} (exit code {converter.returncode}), "
                  f"not {expected!r}"))
    write_results(results, "zip-contents", cases)

    windows_step("zip-first-start",
                 "ZipInstallTest.EveryFileCarriesTheReleaseVersionAndAJapaneseDescription:"
                 "ZipInstallTest.ACommandAddedThroughTheDialogIsThereAfterARestart")
    unzip()
    windows_step("zip-unzipped-over", "ZipInstallTest.TheCommandAddedBeforeIsStillThere")
    subprocess.run([os.path.join(ROOT, "scripts", "lib", "stage-install"), build, folder],
                   check=True, stdout=subprocess.DEVNULL)
    windows_step("zip-staged-over", "ZipInstallTest.TheCommandAddedBeforeIsStillThere")

    counted = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "count_results.py"), work],
                             capture_output=True, text=True).stdout.split()
    passed, failed = int(counted[0]), int(counted[1])
    # A step that crashed leaves no XML: it counts as failed.
    for step in ("zip-first-start", "zip-unzipped-over", "zip-staged-over"):
        if not os.path.exists(os.path.join(results, step + ".xml")):
            print(f"{step}: no results (the program crashed or did not start)")
            failed += 1
    if failed:
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "count_results.py"), work,
                        "--failures"])
        print(f"zip test: {passed} passed, {failed} failed; the folder stays: {folder}")
        return 1
    shutil.rmtree(os.path.join(work, "ユーザー の フォルダ"), ignore_errors=True)
    print(f"zip test: {passed} passed, {failed} failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
