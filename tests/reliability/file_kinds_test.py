#!/usr/bin/env python3
"""Files that are not plain record files, with the built zortana.

- A FIFO with no writer or reader, a symbolic link to one, a socket, a device or a folder
  named by --record, record show, --out or --trace is refused at once with one line (66
  for an input, 73 for an output) and nothing waits on it; a trace into a FIFO that has
  its reader, or into /dev/null, still works.
- "missing/.." and "file/.." in an output path fail as the kernel fails them (ENOENT,
  ENOTDIR) and never write a file where ".." taken off by name would lead.
- Messages blame the right thing: a folder that cannot take the new file is named as
  such, a /proc or /sys file whose size is not what it holds is not a regular record
  file, a trace on a full device or disk gives the reason, and the range of tick*K is in
  --help, in the man page and in its error.

Every run has a time limit: a run that waits on a file fails the case instead of hanging.
Cases that need another user or a mount run only as root; the terminal case needs tmux and
the terminal backend. A run with any skipped test exits 77 (CTest's SKIP_RETURN_CODE).

Usage: file_kinds_test.py ZORTANA [unittest arguments]
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

import edge_checks

ZORTANA = ""
MAN_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                        "zortana.1")
ANSWER_BUTTON = 569
NOBODY = 65534
WAIT = 10  # seconds a run may take; a run that waits on a file takes for ever
SKIP = 77

USAGE, NO_INPUT, CANNOT_WRITE = 64, 66, 73


def zortana(*args, as_nobody=False, **kwargs):
    command = [ZORTANA, *args]
    if as_nobody:
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                   *command]
    kwargs.setdefault("timeout", WAIT)
    kwargs.setdefault("stdout", subprocess.PIPE)
    kwargs.setdefault("stderr", subprocess.PIPE)
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(command, **kwargs)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def answered(record):
    return int.from_bytes(record[ANSWER_BUTTON:ANSWER_BUTTON + 2], "little", signed=True)


class Case(unittest.TestCase):
    """A fresh folder per case, and runs that fail rather than hang."""

    def folder(self, mode=0o755):
        path = tempfile.mkdtemp(prefix="zortana-kinds-")
        self.addCleanup(shutil.rmtree, path, True)
        os.chmod(path, mode)
        return path

    def new_record(self, path, **kwargs):
        done = self.run_zortana("record", "new", path, "--force", **kwargs)
        self.assertEqual(done.returncode, 0, done.stderr)
        return read_bytes(path)

    def run_zortana(self, *args, **kwargs):
        try:
            return zortana(*args, **kwargs)
        except subprocess.TimeoutExpired:
            self.fail(f"zortana {' '.join(args)} still runs after {WAIT} s: it waits on a file")

    def one_line_error(self, done, *words):
        lines = done.stderr.decode(errors="replace").splitlines()
        self.assertEqual(len(lines), 1, lines)
        for word in words:
            self.assertIn(word, lines[0])

    def need_root(self):
        if os.geteuid() != 0:
            self.skipTest("needs root (another user or a mount)")


# -- 1. special files ----------------------------------------------------------------

def make_special(work, kind):
    """Makes the file of a kind in work and returns its path."""
    path = os.path.join(work, kind)
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "link-to-fifo":
        os.mkfifo(os.path.join(work, "the-fifo"))
        os.symlink("the-fifo", path)
    elif kind == "socket":
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(path)
    elif kind == "device":
        os.symlink(os.devnull, path)
    elif kind == "folder":
        os.mkdir(path)
    return path


class SpecialFiles(Case):
    """A FIFO, a link to one, a socket, a device or a folder: refused at once, one line."""

    # kind, what the message names it
    kinds = [("fifo", "FIFO"), ("link-to-fifo", "FIFO"), ("socket", "socket"),
             ("device", "character device"), ("folder", "folder")]
    # name, arguments ({x} the special file, {rec} a record, {trace} a trace beside it),
    # status, the words of the message besides the kind ("" for none)
    dialog = ["--backend", "headless", "--events", "click:1", "--json"]
    uses = [
        ("record show", ["record", "show", "{x}"], NO_INPUT, "not a record file"),
        ("record show --json", ["record", "show", "{x}", "--json"], NO_INPUT, ""),
        ("--record", [*dialog, "--record", "{x}", "--trace", "{trace}"], NO_INPUT,
         "not a record file"),
        ("--out", [*dialog, "--record", "{rec}", "--out", "{x}", "--trace", "{trace}"],
         CANNOT_WRITE, "not a record file"),
        ("record new --force", ["record", "new", "{x}", "--force"], CANNOT_WRITE, ""),
        ("--trace", [*dialog, "--record", "{rec}", "--trace", "{x}"], CANNOT_WRITE, "--trace"),
    ]
    # What --trace says where the kind alone is not the word: no reader, or the kernel's.
    trace_words = {"fifo": "FIFO with no reader", "link-to-fifo": "FIFO with no reader",
                   "folder": "Is a directory"}

    def test_refused_at_once(self):
        for kind, kind_word in self.kinds:
            for use, args, status, word in self.uses:
                if use == "--trace" and kind == "device":
                    continue  # /dev/null takes a trace (test_trace_into_a_reader)
                with self.subTest(f"{use} on a {kind}"):
                    work = self.folder()
                    x = make_special(work, kind)
                    rec = os.path.join(work, "r.rec")
                    before = self.new_record(rec)
                    trace = os.path.join(work, "trace.jsonl")
                    listing = sorted(os.listdir(work))
                    done = self.run_zortana(*[a.format(x=x, rec=rec, trace=trace)
                                              for a in args])
                    self.assertEqual(done.returncode, status, done.stderr)
                    expected = self.trace_words.get(kind, kind_word) if use == "--trace" \
                        else kind_word
                    self.one_line_error(done, expected, *([word] if word else []))
                    self.assertEqual(done.stdout, b"", "an answer was printed")
                    self.assertEqual(read_bytes(rec), before, "the record changed")
                    self.assertEqual(sorted(os.listdir(work)), listing, "files made or left")
                    if kind in ("fifo", "link-to-fifo"):
                        fifo = os.path.join(work, "fifo" if kind == "fifo" else "the-fifo")
                        self.assertTrue(os.path.exists(fifo) and not os.path.isfile(fifo),
                                        "the FIFO was replaced")

    def test_trace_into_a_reader(self):
        """A FIFO whose reader is there, and /dev/null, take the trace as any file does."""
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        self.new_record(rec)
        fifo = os.path.join(work, "fifo")
        os.mkfifo(fifo)
        got = []
        # Opening for reading waits for zortana's writer; reading ends when it closes.
        reader = threading.Thread(target=lambda: got.append(read_bytes(fifo)), daemon=True)
        reader.start()
        done = self.run_zortana("--backend", "headless", "--record", rec, "--events", "click:2",
                                "--buttons", "yesno", "--trace", fifo)
        reader.join(WAIT)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertTrue(got and b'"delivery"' in got[0], got)
        done = self.run_zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                                "--trace", os.devnull)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(answered(read_bytes(rec)), 1)

    def test_block_device(self):
        """A disk never takes a trace or a record (a node of a loop device of its own)."""
        self.need_root()
        work = self.folder()
        disk = os.path.join(work, "disk")
        try:
            os.mknod(disk, 0o600 | 0o060000, os.makedev(7, 0))
        except OSError as e:
            self.skipTest(f"cannot make a block device node: {e}")
        rec = os.path.join(work, "r.rec")
        before = self.new_record(rec)
        for args, status in ((["record", "show", disk], NO_INPUT),
                             (["--backend", "headless", "--record", rec, "--out", disk,
                               "--events", "click:1"], CANNOT_WRITE),
                             (["--backend", "headless", "--record", rec, "--trace", disk,
                               "--events", "click:1"], CANNOT_WRITE)):
            with self.subTest(" ".join(args[:2])):
                done = self.run_zortana(*args)
                self.assertEqual(done.returncode, status, done.stderr)
                self.one_line_error(done, "block device")
                self.assertEqual(read_bytes(rec), before)


# -- 2. paths as the kernel resolves them --------------------------------------------

class KernelPaths(Case):
    """".." after a missing folder or a file fails; after a folder or a link it is the
    kernel's ".." (of where the link leads), never the name taken off."""

    # name, arguments (run in the folder that holds plainfile, sub/ and link -> other/deep),
    # the kernel's reason
    refused = [
        ("--out missing/..", ["--events", "click:1", "--out", "nosuchdir/../x.rec"],
         "No such file or directory"),
        ("--out file/..", ["--events", "click:1", "--out", "plainfile/../x.rec"],
         "Not a directory"),
        ("--out link/missing/..", ["--events", "click:1", "--out", "link/none/../x.rec"],
         "No such file or directory"),
        ("--out missing/../..", ["--events", "click:1", "--out", "nosuchdir/../../x.rec"],
         "No such file or directory"),
        ("record new missing/..", ["record", "new", "nosuchdir/../x.rec"],
         "No such file or directory"),
        ("record new file/..", ["record", "new", "plainfile/../x.rec", "--force"],
         "Not a directory"),
    ]
    # name, output path, where the kernel puts it (relative to the folder)
    followed = [
        ("folder/..", "sub/../x.rec", "x.rec"),
        ("link/..", "link/../x.rec", "other/x.rec"),
        ("link/sub/../..", "link/sub/../../x.rec", "other/x.rec"),
    ]

    def layout(self):
        work = self.folder()
        with open(os.path.join(work, "plainfile"), "w") as f:
            f.write("not a folder\n")
        os.mkdir(os.path.join(work, "sub"))
        os.makedirs(os.path.join(work, "other", "deep", "sub"))
        os.symlink(os.path.join(work, "other", "deep"), os.path.join(work, "link"))
        return work

    def listing(self, work):
        return sorted(os.path.relpath(os.path.join(d, n), work)
                      for d, dirs, files in os.walk(work) for n in dirs + files)

    def test_refused_as_the_kernel_does(self):
        for name, args, reason in self.refused:
            with self.subTest(name):
                work = self.layout()
                before = self.listing(work)
                done = self.run_zortana(*args, cwd=work)
                self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
                self.one_line_error(done, reason)
                self.assertEqual(self.listing(work), before, "a file was written")

    def test_followed_as_the_kernel_does(self):
        for name, out, lands in self.followed:
            with self.subTest(name):
                work = self.layout()
                before = self.listing(work)
                done = self.run_zortana("--events", "click:1", "--out", out, cwd=work)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(answered(read_bytes(os.path.join(work, lands))), 1)
                self.assertEqual(self.listing(work), sorted(before + [lands]))


# -- 3. messages that blame the right thing -------------------------------------------

class RightBlame(Case):
    """The folder, not the file; a pseudo-file, not a size of 0."""

    def test_read_only_folder(self):
        """A writable record in a folder that takes no new file: the folder is named."""
        as_nobody = os.geteuid() == 0  # root writes into any folder
        if as_nobody and shutil.which("setpriv") is None:
            self.fail("setpriv is not installed (util-linux)")
        # name, arguments ({rec} the record, {new} a new file in the folder)
        cases = [("--record", ["--record", "{rec}"]), ("--out", ["--out", "{new}"]),
                 ("record new", None)]
        for name, args in cases:
            with self.subTest(name):
                outer = self.folder(0o755)
                work = os.path.join(outer, "ro")
                os.mkdir(work)
                rec = os.path.join(work, "r.rec")
                before = self.new_record(rec)
                os.chmod(rec, 0o666)
                if as_nobody:
                    os.chown(work, NOBODY, NOBODY)
                    os.chown(rec, NOBODY, NOBODY)
                os.chmod(work, 0o555)
                self.addCleanup(os.chmod, work, 0o755)
                new = os.path.join(work, "new.rec")
                if args is None:
                    done = self.run_zortana("record", "new", new, as_nobody=as_nobody)
                else:
                    done = self.run_zortana(
                        "--backend", "headless", "--events", "click:1", "--json",
                        *[a.format(rec=rec, new=new) for a in args], as_nobody=as_nobody)
                self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
                self.one_line_error(done, f"the folder '{work}' cannot take the new file",
                                    "Permission denied")
                self.assertEqual(done.stdout, b"", "an answer was printed")
                self.assertEqual(read_bytes(rec), before)
                self.assertEqual(sorted(os.listdir(work)), ["r.rec"])

    def test_pseudo_files(self):
        """Files of /proc and /sys: their size is not what they hold."""
        pseudo = [p for p in ("/proc/self/status", "/proc/version",
                              "/sys/kernel/mm/transparent_hugepage/enabled")
                  if os.path.isfile(p)]
        if not pseudo:
            self.skipTest("no /proc or /sys here")
        for path in pseudo:
            for args in (["record", "show", path],
                         ["--backend", "headless", "--record", path, "--events", "click:1"]):
                with self.subTest(f"{args[0]} {args[-1] if args[0] == 'record' else path}"):
                    done = self.run_zortana(*args)
                    self.assertEqual(done.returncode, NO_INPUT, done.stderr)
                    self.one_line_error(done, "not a regular record file",
                                        f"its size reads {os.stat(path).st_size} bytes")

    def test_sizes_still_named(self):
        """A plain file of the wrong size is still a record of the wrong size (65)."""
        work = self.folder()
        for size in (0, 574, 576, 4096):
            with self.subTest(size):
                path = os.path.join(work, f"r{size}.rec")
                with open(path, "wb") as f:
                    f.write(b" " * size)
                done = self.run_zortana("record", "show", path)
                self.assertEqual(done.returncode, 65, done.stderr)
                self.one_line_error(done, f"has {size} bytes")


class FullTrace(Case):
    """A trace that meets a full device or disk: 73, naming the reason; the answer stays."""

    def check_full(self, done, rec, trace, before=None):
        """before: the record as it was, for an answer other than BT1 (a countdown's)."""
        self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
        self.one_line_error(done, f"--trace: cannot write '{trace}'",
                            os.strerror(28))  # ENOSPC
        if before is None:
            self.assertEqual(answered(read_bytes(rec)), 1, "the answer was not written back")
        else:
            self.assertNotEqual(read_bytes(rec), before, "the answer was not written back")

    def test_dev_full(self):
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        # events, the lines of the trace: a few, or more than a buffer holds
        for name, events in (("short", "click:1"), ("long", "tick*200,click:1")):
            with self.subTest(name):
                self.new_record(rec)
                done = self.run_zortana("--backend", "headless", "--record", rec, "--countdown",
                                        "600", "--events", events, "--trace", "/dev/full")
                self.check_full(done, rec, "/dev/full")

    def test_full_file_system(self):
        self.need_root()
        mount = self.folder()
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k,mode=0755", "tmpfs",
                               mount], capture_output=True)
        if done.returncode != 0:
            self.skipTest("cannot mount a tmpfs: " + done.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", mount], capture_output=True)
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        self.new_record(rec)
        with open(os.path.join(mount, "filler"), "wb", buffering=0) as f:
            chunk = b"\0" * 4096
            while chunk:
                try:
                    f.write(chunk)
                except OSError:
                    chunk = chunk[:len(chunk) // 2]
        trace = os.path.join(mount, "trace.jsonl")
        done = self.run_zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                                "--trace", trace)
        self.check_full(done, rec, trace)

    def test_line_by_line(self):
        """The terminal dialog writes its trace line by line: each line meets the full
        device on its own, and the reason still reaches the message."""
        if shutil.which("tmux") is None:
            self.fail("tmux is not installed")
        probe = self.run_zortana("--backend", "tty", "--out", os.devnull,
                                 env=dict(os.environ, TERM="dumb"))
        if b"not built" in probe.stderr:
            self.skipTest("zortana has no terminal backend")
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        before = self.new_record(rec)
        err, status = os.path.join(work, "err"), os.path.join(work, "status")
        script = os.path.join(work, "run.sh")
        with open(script, "w") as f:
            f.write(f"{ZORTANA} --backend tty --no-sound --record {rec} --countdown 1 "
                    f"--trace /dev/full 2>{err}\necho $? > {status}.part\n"
                    f"mv {status}.part {status}\n")
        tmux = ["tmux", "-L", f"zortana-file-kinds-{os.getpid()}"]
        subprocess.run([*tmux, "new-session", "-d", "-x", "100", "-y", "30", f"sh {script}"],
                       check=True)
        try:
            edge_checks.wait_for(lambda: os.path.exists(status), "the terminal run to end", 30)
        finally:
            subprocess.run([*tmux, "kill-server"], capture_output=True)
        with open(status) as f:
            code = int(f.read())
        with open(err, "rb") as f:
            message = f.read()
        self.check_full(subprocess.CompletedProcess([], code, b"", message), rec, "/dev/full",
                        before)


# -- 4. the cap of tick*K -------------------------------------------------------------

class TickCap(Case):
    """tick*K takes K from 1 to 1000000: --help and the man page say so, the error too."""

    def test_documented(self):
        done = self.run_zortana("--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("tick*K (K from 1 to 1000000)", " ".join(done.stdout.decode().split()))
        with open(MAN_PAGE) as f:
            self.assertIn("is 1 to 1000000", " ".join(f.read().split()))

    def test_error_names_the_range(self):
        for token in ("tick*0", "tick*-1", "tick*1000001", "tick*", "tick*x", "tick*99999999999"):
            with self.subTest(token):
                done = self.run_zortana("--backend", "headless", "--events", f"click:1,{token}")
                self.assertEqual(done.returncode, USAGE, done.stderr)
                self.one_line_error(done, f"'{token}'", "K from 1 to 1000000")
        for token in ("tick*1", "tick*1000000"):
            with self.subTest(token):
                done = self.run_zortana("--backend", "headless", "--events", f"{token},click:1")
                self.assertEqual(done.returncode, 1, done.stderr)


if __name__ == "__main__":
    ZORTANA = os.path.abspath(sys.argv.pop(1))
    program = unittest.main(verbosity=2, exit=False)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        # Not everything could run here: say so to CTest rather than pass.
        sys.exit(SKIP)
    sys.exit(0)
