"""The headless backend: the run's logical events as an --events script."""

import subprocess


class Headless:
    name = "headless"
    lanes = 8

    def __init__(self, zortana, work):
        self.zortana = zortana

    def unavailable(self):
        return None

    def start(self):
        pass

    def stop(self):
        pass

    def play(self, script, record_path, trace_path, timeout=60):
        """Runs one script; returns (exit status, standard output, standard error)."""
        done = subprocess.run(
            [self.zortana, "--backend", "headless", "--record", record_path,
             "--trace", trace_path, "--json", "--events", script],
            capture_output=True, text=True, timeout=timeout, stdin=subprocess.DEVNULL)
        return done.returncode, done.stdout, done.stderr

    def run(self, lane, record, run, record_path, trace_path):
        return self.play(run.script(), record_path, trace_path)
