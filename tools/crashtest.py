#!/usr/bin/env python3
"""Crash test of the real program: types into it under Xvfb, saves now and then, kills it with
SIGKILL at random moments, starts it again, and checks each time that py.dat is intact, that
every confirmed save is there, and that what was typed up to two seconds before the kill is
either saved or kept as a draft (which the next start then offers).

Run by hand, not in CI, from the repository root after a build with its helper programs:
    scripts/build.sh -DTAVORIN_BUILD_PREVIEWS=ON
    xvfb-run -a -s "-screen 0 1280x800x24" python3 tools/crashtest.py --kills 200
Needs xdotool. The screen size fixes where the editor and the save button are.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Points on a 1280x800 screen with the factory settings (maximised window, comment panel on
# the right): inside the comment editor, the save button of its toolbar, the class button.
EDITOR = (1130, 450)
SAVE_BUTTON = (1138, 158)
CLASS_BUTTON = (290, 42)


def xdo(*args, check=False):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=check)


def find_window(name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = xdo("search", "--onlyvisible", "--name", name).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.05)
    return None


def press(window, key):
    xdo("windowfocus", "--sync", window)
    xdo("key", "--clearmodifiers", key)


def check_store(tool, home):
    result = subprocess.run([tool, "check", home], capture_output=True, text=True)
    rows = [json.loads(line) for line in result.stdout.splitlines() if line.strip()]
    integrity = next((r["text"] for r in rows if r["kind"] == "integrity"), "no answer")
    remark = next((r["text"] for r in rows if r["kind"] == "remark"), "")
    draft = next((r["text"] for r in rows if r["kind"] == "draft"), None)
    return integrity, remark.rstrip("\r\n"), None if draft is None else draft.rstrip("\r\n")


class Run:
    """One start of the program up to its kill; returns what was typed and confirmed."""

    def __init__(self, program, home, log):
        self.process = subprocess.Popen([program, "--home", home], stdout=log, stderr=log)
        self.typed = []  # (time the chunk was sent, editor text after it)
        self.confirmed = None
        self.offered = False

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def click(point):
    main = find_window("^Tavorin", 1)
    if main:
        xdo("windowfocus", "--sync", main)
    xdo("mousemove", "--sync", str(point[0]), str(point[1]))
    xdo("click", "1")


def click_editor():
    click(EDITOR)
    xdo("key", "--clearmodifiers", "ctrl+End")


def drive(run, text, kill_at, rng, expect_offer):
    """Brings a student up and types until kill_at; text is what the editor starts with."""
    if not find_window("^Tavorin", max(0.0, kill_at - time.monotonic())):
        return
    # A draft left by the last kill is offered first; Yes brings it back.
    box = find_window("恢复草稿", 6 if expect_offer else 0.5)
    if box:
        run.offered = True
        press(box, "Return")
    else:
        click(CLASS_BUTTON)
        picker = find_window("选择当前班级", 3)
        if not picker:
            return
        press(picker, "Return")
    time.sleep(0.3)
    click_editor()
    chunk = 0
    while time.monotonic() < kill_at:
        words = "".join(rng.choice("abcdefghij") for _ in range(rng.randint(3, 8))) + " "
        xdo("type", "--delay", "15", words)
        text += words
        chunk += 1
        run.typed.append((time.monotonic(), text))
        if rng.random() < 0.12:
            click(SAVE_BUTTON)
            box = find_window("系统信息", 2)
            if box:
                run.confirmed = text
                press(box, "Return")
            click_editor()
        time.sleep(rng.uniform(0.05, 0.3))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=14)
    parser.add_argument("--slack", type=float, default=0.5,
                        help="seconds allowed for key events to reach the program")
    parser.add_argument("--keep", action="store_true", help="keep the data directory")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    bin_dir = os.path.join(args.build, "bin")
    program = os.path.join(bin_dir, "tavorin")
    tool = os.path.join(args.build, "tools", "tavorin-storetool")
    home = tempfile.mkdtemp(prefix="tavorin-crash-")
    for name in ("小学.dat", "初中.dat", "高中.dat", "config.dat", "lan.dlg"):
        shutil.copy(os.path.join(bin_dir, name), home)
    subprocess.run([tool, "seed", home], check=True)
    log = open(os.path.join(home, "program.log"), "w")

    stats = {"kills": 0, "integrity_failures": 0, "lost_saves": 0, "lost_text": 0,
             "lost_text_strict": 0, "drafts_left": 0, "drafts_offered": 0, "offer_missing": 0,
             "saves_confirmed": 0, "chars_typed": 0, "checked_windows": 0}
    confirmed = ""
    draft_expected = False
    for kill in range(args.kills):
        integrity, remark, draft = check_store(tool, home)
        text = draft if draft is not None else remark
        run = Run(program, home, log)
        # Some kills land during the start, most while typing.
        kill_at = time.monotonic() + (rng.uniform(0.0, 1.2) if rng.random() < 0.15
                                      else rng.uniform(1.5, 9.0))
        try:
            drive(run, text, kill_at, rng, draft is not None)
        finally:
            delay = kill_at - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            killed_at = time.monotonic()
            run.kill()
        stats["kills"] += 1
        if draft_expected and not run.offered and run.typed:
            stats["offer_missing"] += 1
        if run.offered:
            stats["drafts_offered"] += 1
        if run.confirmed is not None:
            confirmed = run.confirmed
            stats["saves_confirmed"] += 1
        stats["chars_typed"] += len(run.typed[-1][1]) - len(text) if run.typed else 0

        integrity, remark, draft = check_store(tool, home)
        problems = []
        if integrity != "ok":
            stats["integrity_failures"] += 1
            problems.append("integrity: " + integrity)
        if not remark.startswith(confirmed):
            stats["lost_saves"] += 1
            problems.append("a confirmed save is missing")
        for allowance, key in ((args.slack, "lost_text"), (0.0, "lost_text_strict")):
            due = [t for (at, t) in run.typed if at <= killed_at - 2.0 - allowance]
            if due:
                stats["checked_windows"] += key == "lost_text"
                expected = due[-1]
                kept = remark.startswith(expected) or (draft is not None
                                                       and draft.startswith(expected))
                if not kept:
                    stats[key] += 1
                    if key == "lost_text":
                        problems.append("text typed before the kill is neither saved nor drafted")
        draft_expected = draft is not None
        stats["drafts_left"] += draft_expected
        print(f"kill {kill + 1}: typed {len(run.typed)} chunks, "
              f"draft {'yes' if draft_expected else 'no'}, "
              f"{'; '.join(problems) if problems else 'ok'}", flush=True)

    log.close()
    print(json.dumps(stats, indent=1))
    if not args.keep:
        shutil.rmtree(home, ignore_errors=True)
    bad = stats["integrity_failures"] + stats["lost_saves"] + stats["lost_text"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
