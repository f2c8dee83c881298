#!/usr/bin/env python3
"""The conformance suite: every record of records.py with every input sequence of runs.py,
through one surface, compared with the headless run of the same logical events (its
--trace lines and the record afterwards). Prints one line for the surface, such as
"qt: 35 records, 180 runs, 0 differ", after the runs that differ; exits 1 when any run
differs, 77 when the surface cannot run here.

Usage: conformance.py ZORTANA SURFACE [--lanes N] [--only NAME] [--keep]
  SURFACE   headless, qt, tty or win32
"""

import argparse
import atexit
import concurrent.futures
import os
import queue
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import outcome  # noqa: E402
import records  # noqa: E402
import runs  # noqa: E402
from surfaces.headless import Headless  # noqa: E402

SKIP = 77  # CTest's SKIP_RETURN_CODE


def make_record_file(zortana, record, path):
    """A blank record, the record's fields written by zortana's flags (a headless opening
    that is given no event), then the placement fields as raw bytes."""
    subprocess.run([zortana, "record", "new", path, "--force"], check=True,
                   stdout=subprocess.DEVNULL)
    done = subprocess.run([zortana, "--backend", "headless", "--record", path, "--events", "",
                           *records.flags(record)], capture_output=True, text=True)
    if done.returncode != outcome.SCRIPT_ENDED:
        raise SystemExit(f"record {record.name}: zortana said {done.returncode}: {done.stderr}")
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        mode, x, y = record.placement
        struct.pack_into("<hhh", data, 0, x, y, mode)
        f.seek(0)
        f.write(data)


def surface_of(name, zortana, work, lanes):
    if name == "headless":
        return Headless(zortana, work)
    if name == "qt":
        from surfaces.qt import Qt
        return Qt(zortana, work, lanes)
    if name == "tty":
        from surfaces.tty import Tty
        return Tty(zortana, work)
    if name == "win32":
        from surfaces.win32 import Win32
        return Win32(zortana, work, lanes)
    raise SystemExit(f"unknown surface '{name}' (headless, qt, tty, win32)")


class Reference:
    """Headless runs by record and script, each made once."""

    def __init__(self, zortana, work, originals):
        self.headless = Headless(zortana, work)
        self.work = work
        self.originals = originals
        self.cache = {}
        self.lock = threading.Lock()
        self.count = 0

    def outcome(self, record, script):
        key = (record.name, script)
        with self.lock:
            if key in self.cache:
                return self.cache[key]
            self.count += 1
            folder = os.path.join(self.work, f"headless-{self.count}")
        os.makedirs(folder)
        path = os.path.join(folder, "record")
        shutil.copyfile(self.originals[record.name], path)
        trace = os.path.join(folder, "trace")
        status, out, err = self.headless.play(script, path, trace)
        result = outcome.read_outcome(status, trace, path, out, err)
        with self.lock:
            self.cache[key] = result
        return result


def check_run(surface, reference, record, run, folder, lane):
    """Runs one record and input sequence on the surface; returns the differences."""
    path = os.path.join(folder, "record")
    shutil.copyfile(reference.originals[record.name], path)
    trace = os.path.join(folder, "trace")
    status, out, err = surface.run(lane, record, run, path, trace)
    got = outcome.read_outcome(status, trace, path, out, err)
    headless = surface.name == "headless"
    ticks = 0 if headless else outcome.ticks_before_input(got.trace)
    want = reference.outcome(record, run.script(ticks))
    if run.toggles_check:
        want = outcome.with_check_toggled(want)
    found = [] if headless else outcome.differences(surface.name, got, want, run.closes)
    if not outcome.intended(record, run, got, headless):
        found.insert(0, f"not the answer the input asks for (exit {got.status}, "
                        f"{ticks} tick(s) came first) {got.error}".strip())
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zortana")
    parser.add_argument("surface")
    parser.add_argument("--lanes", type=int, default=2,
                        help="window runs at once, each under a private X server of its own")
    parser.add_argument("--only", help="only the records whose name contains this")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    zortana = os.path.abspath(args.zortana)
    work = tempfile.mkdtemp(prefix=f"zortana-conformance-{args.surface}-")
    if not args.keep:
        atexit.register(shutil.rmtree, work, True)
    surface = surface_of(args.surface, zortana, work, args.lanes)
    reason = surface.unavailable()
    if reason is not None:
        print(f"{surface.name}: SKIP ({reason})")
        return SKIP
    chosen = [r for r in records.RECORDS if not args.only or args.only in r.name]
    originals = {}
    for record in chosen:
        originals[record.name] = os.path.join(work, f"{record.name}.rec")
        make_record_file(zortana, record, originals[record.name])
    reference = Reference(zortana, work, originals)
    jobs = [(record, run) for index, record in enumerate(records.RECORDS) if record in chosen
            for run in runs.runs_of(record, index)]
    # The long runs (countdowns) first, so the lanes finish together.
    jobs.sort(key=lambda job: -(job[0].countdown if job[1].kind == "countdown" else 0))
    started = time.monotonic()
    # Ended from outside (a test's time limit): no further run starts, the running ones
    # end within their bounds, and the surface's servers are stopped on the way out.
    stopping = threading.Event()

    def stop(*_):
        stopping.set()
        raise SystemExit(128 + signal.SIGTERM)

    signal.signal(signal.SIGTERM, stop)
    differing = 0
    pool = concurrent.futures.ThreadPoolExecutor(surface.lanes)
    try:
        surface.start()
        lanes = queue.Queue()
        for lane in range(surface.lanes):
            lanes.put(lane)

        def one(number, record, run):
            if stopping.is_set():
                return ["not run: the suite was stopped"]
            lane = lanes.get()
            try:
                folder = os.path.join(work, f"run-{number}")
                os.makedirs(folder)
                return check_run(surface, reference, record, run, folder, lane)
            except Exception as error:  # a broken run is a difference, never a pass
                return [f"the run failed: {error!r}"]
            finally:
                lanes.put(lane)

        futures = [pool.submit(one, n, record, run) for n, (record, run) in enumerate(jobs)]
        for (record, run), future in zip(jobs, futures):
            found = future.result()
            if found:
                differing += 1
                print(f"DIFFER {surface.name} {record.name} / {run.name}", flush=True)
                for line in found:
                    print(f"    {line}", flush=True)
    finally:
        stopping.set()
        pool.shutdown(wait=True, cancel_futures=True)
        surface.stop()
    seconds = time.monotonic() - started
    print(f"{surface.name}: {len(chosen)} records, {len(jobs)} runs, {differing} differ "
          f"({seconds:.0f} s)")
    if args.keep:
        print(f"work folder: {work}")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
