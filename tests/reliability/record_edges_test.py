#!/usr/bin/env python3
"""The record file at the edges of the real environment, with the built zortana.

Each group is a table of cases; every case checks the exit status, the record's bytes,
and that no temporary ".NAME.*" file is left beside it.

- A --trace or --out that is the record (by path, symbolic or hard link) is refused
  with 64 before anything is opened.
- Write-back follows a symbolic link only where the protected-symlinks rule would; it
  keeps the owner, group and permissions, drops setuid and setgid, refuses a read-only
  record, works for the longest file names and flushes the folder after the rename.
- What can be known before the dialog is refused before it (73 and no trace line): a
  full file system, a read-only one, a sticky folder, an immutable, append-only or
  mounted-over record.
- The rewritten record carries exactly its own access list (none when it had none,
  whatever default the folder gives new files) and its user.* extended attributes, or
  is refused with 73 before the dialog where they cannot be carried.
- A record is locked for the run: another run refuses at once with 73, or waits with
  --wait-lock; a record another program changed while the dialog was open is left as
  that program left it, with status 75, the answer still printed by --json and named in
  the message.
- Every signal whose default action ends the process, while the dialog is open, leaves
  the record and its folder as they were and ends with 128 + its number; an ignored one
  stays ignored; the kernel's SIGPIPE for a broken pipe does not end the run.

Cases that need another user or a mount run only as root (chown to nobody, setpriv);
otherwise they are reported as skipped, and a run with any skipped test exits 77 (CTest's
SKIP_RETURN_CODE) rather than pass.

Usage: record_edges_test.py ZORTANA [unittest arguments]
"""

import contextlib
import fcntl
import json
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import edge_checks

ZORTANA = ""
SOCKET_NAME = f"zortana-record-edges-{os.getpid()}"  # this run's own tmux server (tmux -L)
RECORD_LENGTH = 575
ANSWER_BUTTON = 569
NOBODY = 65534
WAIT = 30  # seconds before giving up on something that should happen
SKIP = 77

USAGE, CANNOT_WRITE, CHANGED = 64, 73, 75
TITLE = 6  # offset of TITLE, 50 bytes


def is_root():
    return os.geteuid() == 0


def zortana(*args, as_nobody=False, **kwargs):
    command = [ZORTANA, *args]
    if as_nobody:
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                   *command]
    kwargs.setdefault("timeout", WAIT)
    kwargs.setdefault("stdout", subprocess.PIPE)
    kwargs.setdefault("stderr", subprocess.PIPE)
    return subprocess.run(command, **kwargs)


def new_record(path):
    done = zortana("record", "new", path, "--force")
    assert done.returncode == 0, done.stderr
    with open(path, "rb") as f:
        return f.read()


def read_text(path):
    """The file's text without surrounding space, or "" while it does not exist."""
    try:
        with open(path) as f:
            return f.read().strip()
    except FileNotFoundError:
        return ""


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def temporaries(folder):
    """Temporary files of a write-back left in folder."""
    return sorted(n for n in os.listdir(folder) if n.startswith(".") and "." in n[1:])


def wait_for(condition, what):
    edge_checks.wait_for(condition, what, WAIT)


def answered(record):
    return int.from_bytes(record[ANSWER_BUTTON:ANSWER_BUTTON + 2], "little", signed=True)


class Case(unittest.TestCase):
    """A fresh folder per case, removed afterwards whatever a case made in it."""

    def folder(self, mode=0o755, owner=None):
        path = tempfile.mkdtemp(prefix="zortana-edges-")
        self.addCleanup(self.remove_tree, path)
        os.chmod(path, mode)
        if owner is not None:
            os.chown(path, owner, owner)
        return path

    @staticmethod
    def remove_tree(path):
        subprocess.run(["chattr", "-R", "-i", "-a", path], capture_output=True)
        shutil.rmtree(path, ignore_errors=True)

    def one_line_error(self, done, *words):
        lines = done.stderr.decode(errors="replace").splitlines()
        self.assertEqual(len(lines), 1, lines)
        for word in words:
            self.assertIn(word, lines[0])

    def need_root(self):
        if not is_root():
            self.skipTest("needs root (another user, chown or mount)")


# -- 1. outputs that are the record ---------------------------------------------------

class OutputOnTheRecord(Case):
    """--trace or --out naming the record: 64 before anything is opened."""

    # name, extra arguments ({rec}, {sym}, {hard}, {new} are replaced), whether the
    # record is given with --record
    cases = [
        ("trace is the record", ["--trace", "{rec}"], True),
        ("trace through a symbolic link", ["--trace", "{sym}"], True),
        ("trace through a hard link", ["--trace", "{hard}"], True),
        ("trace through a path with ..", ["--trace", "{dotdot}"], True),
        ("out is the record", ["--out", "{rec}"], True),
        ("out through a symbolic link", ["--out", "{sym}"], True),
        ("out through a hard link", ["--out", "{hard}"], True),
        ("trace is the new out file", ["--out", "{new}", "--trace", "{new}"], False),
        ("trace is the out file", ["--out", "{rec}", "--trace", "{hard}"], False),
        ("trace through a link to the new out file",
         ["--out", "{new}", "--trace", "{dangling}"], False),
    ]

    def test_refused(self):
        for name, extra, with_record in self.cases:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                os.symlink("r.rec", os.path.join(work, "sym"))
                os.link(rec, os.path.join(work, "hard"))
                os.symlink("new", os.path.join(work, "dangling"))
                os.mkdir(os.path.join(work, "sub"))
                names = {"rec": rec, "sym": os.path.join(work, "sym"),
                         "hard": os.path.join(work, "hard"), "new": os.path.join(work, "new"),
                         "dangling": os.path.join(work, "dangling"),
                         "dotdot": os.path.join(work, "sub", "..", "r.rec")}
                listing = sorted(os.listdir(work))
                args = [a.format(**names) for a in extra]
                if with_record:
                    args = ["--record", rec, *args]
                done = zortana("--backend", "headless", "--events", "click:1", "--title", "x",
                               *args)
                self.assertEqual(done.returncode, USAGE, done.stderr)
                self.one_line_error(done, "name another file")
                self.assertEqual(read_bytes(rec), before, "the record changed")
                self.assertEqual(sorted(os.listdir(work)), listing, "files made or left")
                self.assertEqual(done.stdout, b"")

    def test_trace_to_standard_output_on_the_record(self):
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        before = new_record(rec)
        with open(rec, "ab") as out:
            done = zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                           "--trace", "-", stdout=out, stderr=subprocess.PIPE)
        self.assertEqual(done.returncode, USAGE, done.stderr)
        self.assertEqual(read_bytes(rec), before)
        self.assertEqual(temporaries(work), [])

    def test_other_files_still_work(self):
        """The check compares files, not names: a trace beside the record is fine."""
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        new_record(rec)
        for trace in ("trace.jsonl", "r.rec.trace", "sub/r.rec"):
            with self.subTest(trace):
                os.makedirs(os.path.join(work, "sub"), exist_ok=True)
                done = zortana("--backend", "headless", "--record", rec, "--events", "click:2",
                               "--buttons", "yesno", "--trace", os.path.join(work, trace))
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(answered(read_bytes(rec)), 2)


# -- 2. links, owners and modes ------------------------------------------------------

class Links(Case):
    """Symbolic links on the way to the record, by the protected-symlinks rule."""

    # name, folder mode, folder owner, link owner, link to the folder (not the file),
    # whether the write-back goes ahead
    cases = [
        ("sticky world-writable, link of another user", 0o1777, 0, NOBODY, False, False),
        ("sticky world-writable, link of the user", 0o1777, 0, 0, False, True),
        ("sticky world-writable, link of the folder's owner", 0o1777, NOBODY, NOBODY, False,
         True),
        ("sticky world-writable, folder link of another user", 0o1777, 0, NOBODY, True, False),
        ("world-writable, not sticky, link of another user", 0o777, 0, NOBODY, False, True),
        ("sticky, not world-writable, link of another user", 0o1775, 0, NOBODY, False, True),
        ("plain folder, link of another user", 0o755, 0, NOBODY, False, True),
    ]

    def test_rule(self):
        self.need_root()
        for name, mode, folder_owner, link_owner, to_folder, follows in self.cases:
            with self.subTest(name):
                shared = self.folder(mode, owner=folder_owner)
                os.chmod(shared, mode)  # chown drops nothing from a folder, but be sure
                private = self.folder()
                rec = os.path.join(private, "r.rec")
                before = new_record(rec)
                link = os.path.join(shared, "link")
                os.symlink(private if to_folder else rec, link)
                os.lchown(link, link_owner, link_owner)
                through = os.path.join(link, "r.rec") if to_folder else link
                trace = os.path.join(self.folder(), "trace.jsonl")
                done = zortana("--backend", "headless", "--record", through, "--events",
                               "click:1", "--trace", trace)
                self.assertTrue(os.path.islink(link), "the link itself was replaced")
                self.assertEqual(temporaries(private), [])
                self.assertEqual(temporaries(shared), [])
                if follows:
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertEqual(answered(read_bytes(rec)), 1)
                else:
                    self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
                    self.one_line_error(done, "protected-symlinks")
                    self.assertEqual(read_bytes(rec), before)
                    self.assertFalse(os.path.exists(trace), "the dialog ran")

    def test_link_of_the_user_followed(self):
        """Without root: a link the user made, in a folder of the user's, is followed."""
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        new_record(rec)
        os.symlink("r.rec", os.path.join(work, "a"))
        os.symlink("a", os.path.join(work, "b"))
        done = zortana("--backend", "headless", "--record", os.path.join(work, "b"),
                       "--events", "click:1")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(answered(read_bytes(rec)), 1)
        self.assertTrue(os.path.islink(os.path.join(work, "a")))
        self.assertTrue(os.path.islink(os.path.join(work, "b")))

    def test_loop_of_links(self):
        work = self.folder()
        os.symlink("b", os.path.join(work, "a"))
        os.symlink("a", os.path.join(work, "b"))
        done = zortana("--backend", "headless", "--out", os.path.join(work, "a"),
                       "--events", "click:1")
        self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
        self.assertEqual(temporaries(work), [])


class OwnersAndModes(Case):
    """The rewritten record keeps owner, group and permissions; never setuid or setgid."""

    # name, owner, group, mode before, mode after (None: refused with 73)
    as_root = [
        ("another user's record", NOBODY, NOBODY, 0o640, 0o640),
        ("another user, root's group", NOBODY, 0, 0o664, 0o664),
        ("private", 0, 0, 0o600, 0o600),
        ("setuid dropped", 0, 0, 0o4755, 0o755),
        ("setgid dropped", NOBODY, NOBODY, 0o2775, 0o775),
        ("setuid and setgid dropped", 0, 0, 0o6777, 0o777),
        ("write-only", 0, 0, 0o200, 0o200),
        ("only the group may write", NOBODY, NOBODY, 0o020, 0o020),
        ("read-only for everyone", 0, 0, 0o444, None),
        ("read-only for the owner", 0, 0, 0o400, None),
        ("no permission at all", 0, 0, 0o000, None),
        ("read and run only", NOBODY, NOBODY, 0o555, None),
    ]
    # name, owner, group, mode before, mode after (None: refused with 73); run as nobody
    # in a folder of nobody's
    as_nobody = [
        ("own record", NOBODY, NOBODY, 0o644, 0o644),
        ("own record, setuid dropped", NOBODY, NOBODY, 0o4644, 0o644),
        ("own record, read-only", NOBODY, NOBODY, 0o444, None),
        ("a group the user is not in", NOBODY, 0, 0o664, None),
        ("root's record, writable by all", 0, 0, 0o666, None),
        ("root's record, read-only for the user", 0, 0, 0o644, None),
    ]

    def run_table(self, cases, as_nobody):
        for name, owner, group, mode, after in cases:
            with self.subTest(name):
                work = self.folder(owner=NOBODY if as_nobody else None)
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                os.chown(rec, owner, group)
                os.chmod(rec, mode)
                trace_dir = self.folder(0o777)
                trace = os.path.join(trace_dir, "trace.jsonl")
                done = zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                               "--trace", trace, as_nobody=as_nobody)
                st = os.stat(rec)
                self.assertEqual(temporaries(work), [])
                self.assertEqual((st.st_uid, st.st_gid), (owner, group), "owner changed")
                if after is None:
                    self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
                    self.one_line_error(done, rec)
                    self.assertEqual(stat.S_IMODE(st.st_mode), mode, "mode changed")
                    self.assertEqual(read_bytes(rec), before)
                    self.assertFalse(os.path.exists(trace), "the dialog ran")
                else:
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertEqual(stat.S_IMODE(st.st_mode), after)
                    self.assertEqual(answered(read_bytes(rec)), 1)

    def test_as_root(self):
        self.need_root()
        self.run_table(self.as_root, as_nobody=False)

    def test_as_another_user(self):
        self.need_root()
        if shutil.which("setpriv") is None:
            self.skipTest("no setpriv (util-linux)")
        self.run_table(self.as_nobody, as_nobody=True)

    def test_new_file_gets_the_usual_mode(self):
        for umask, mode in ((0o022, 0o644), (0o077, 0o600), (0o002, 0o664)):
            with self.subTest(umask=oct(umask)):
                work = self.folder()
                out = os.path.join(work, "new.rec")
                done = zortana("--backend", "headless", "--out", out, "--events", "click:1",
                               preexec_fn=lambda u=umask: os.umask(u))
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(stat.S_IMODE(os.stat(out).st_mode), mode)

    def test_access_list_kept(self):
        """A POSIX access list (here: nobody may write too) survives the write-back."""
        import struct
        undefined = 0xFFFFFFFF
        # tag, permissions, id: owner rw, nobody rw, group r, mask rw, others r
        entries = [(0x01, 6, undefined), (0x02, 6, NOBODY), (0x04, 4, undefined),
                   (0x10, 6, undefined), (0x20, 4, undefined)]
        acl = struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *e) for e in entries)
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        new_record(rec)
        try:
            os.setxattr(rec, "system.posix_acl_access", acl)
        except OSError as e:
            self.skipTest(f"no access lists here: {e}")
        done = zortana("--backend", "headless", "--record", rec, "--events", "click:1")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(answered(read_bytes(rec)), 1)
        self.assertEqual(os.getxattr(rec, "system.posix_acl_access"), acl)
        self.assertEqual(temporaries(work), [])

    def test_hard_link_keeps_the_old_content(self):
        """Write-back replaces the file (as the manual says): a hard link keeps the old."""
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        before = new_record(rec)
        os.link(rec, os.path.join(work, "other"))
        done = zortana("--backend", "headless", "--record", rec, "--events", "click:1")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(answered(read_bytes(rec)), 1)
        self.assertEqual(read_bytes(os.path.join(work, "other")), before)


class LongNames(Case):
    """Any valid record name works: the temporary name stays within the limit."""

    def test_lengths(self):
        for length in (1, 200, 246, 247, 248, 250, 254, 255):
            with self.subTest(length=length):
                work = self.folder()
                rec = os.path.join(work, "r" * length)
                new_record(rec)
                done = zortana("--backend", "headless", "--record", rec, "--events", "click:1")
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(answered(read_bytes(rec)), 1)
                self.assertEqual(temporaries(work), [])


class FolderFlushed(Case):
    """After the rename the folder is flushed to disk (fsync on the folder)."""

    def test_fsync_after_rename(self):
        if shutil.which("strace") is None:
            self.fail("strace is not installed (apt-get install strace)")
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        new_record(rec)
        log = os.path.join(self.folder(), "strace.log")
        done = subprocess.run(["strace", "-f", "-o", log, "-e",
                               "trace=openat,open,rename,renameat,renameat2,fsync,fdatasync",
                               ZORTANA, "--backend", "headless", "--record", rec, "--events",
                               "click:1"], capture_output=True, timeout=WAIT)
        self.assertEqual(done.returncode, 1, done.stderr)
        with open(log) as f:
            lines = f.read().splitlines()
        renamed = [i for i, line in enumerate(lines) if "rename" in line and "r.rec" in line]
        self.assertTrue(renamed, "no rename over the record")
        folders = set()
        flushed = False
        for line in lines[renamed[-1] + 1:]:
            if "O_DIRECTORY" in line and work in line and "= " in line:
                folders.add(line.rsplit("= ", 1)[1].split()[0])
            if "fsync(" in line:
                fd = line.split("fsync(", 1)[1].split(")", 1)[0]
                flushed = flushed or fd in folders
        self.assertTrue(flushed, "the folder was not flushed after the rename")


# -- 3. failures known before anyone answers -----------------------------------------

@contextlib.contextmanager
def small_file_system(case, size="16k"):
    """A tmpfs of its own, unmounted afterwards."""
    mount = case.folder(0o755)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "tmpfs",
                           mount], capture_output=True)
    if done.returncode != 0:
        case.skipTest("cannot mount a tmpfs: " + done.stderr.decode().strip())
    try:
        yield mount
    finally:
        subprocess.run(["chattr", "-R", "-i", "-a", mount], capture_output=True)
        subprocess.run(["umount", "-l", mount], capture_output=True)


def fill(folder):
    """Fills the file system of folder to the last byte."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        chunk = b"\0" * 4096
        while chunk:
            try:
                f.write(chunk)
            except OSError:
                chunk = chunk[:len(chunk) // 2]


class KnownBeforeTheAnswer(Case):
    """A write-back that would fail is refused before the dialog opens (no trace line)."""

    def check_refused_before(self, work, rec, before, as_nobody=False, *words):
        trace_dir = self.folder(0o777)
        trace = os.path.join(trace_dir, "trace.jsonl")
        done = zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                       "--trace", trace, "--json", as_nobody=as_nobody)
        self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
        self.one_line_error(done, *words)
        self.assertFalse(os.path.exists(trace), "the dialog ran before the failure")
        self.assertEqual(done.stdout, b"", "an answer was printed")
        self.assertEqual(read_bytes(rec), before)
        self.assertEqual(temporaries(work), [])

    def test_full_file_system(self):
        self.need_root()
        with small_file_system(self) as mount:
            rec = os.path.join(mount, "r.rec")
            before = new_record(rec)
            fill(mount)
            self.check_refused_before(mount, rec, before, False, "space")

    def test_read_only_file_system(self):
        self.need_root()
        with small_file_system(self) as mount:
            rec = os.path.join(mount, "r.rec")
            before = new_record(rec)
            done = subprocess.run(["mount", "-o", "remount,ro", mount], capture_output=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.check_refused_before(mount, rec, before, False, "read-only file system")

    def test_locked_files(self):
        self.need_root()
        if shutil.which("chattr") is None:
            self.fail("chattr is not installed (e2fsprogs)")
        for flag, word in (("+i", "immutable"), ("+a", "append-only")):
            with self.subTest(flag), small_file_system(self) as mount:
                rec = os.path.join(mount, "r.rec")
                before = new_record(rec)
                done = subprocess.run(["chattr", flag, rec], capture_output=True)
                if done.returncode != 0:
                    self.skipTest("chattr on tmpfs: " + done.stderr.decode().strip())
                self.check_refused_before(mount, rec, before, False, word)

    def test_mounted_over(self):
        self.need_root()
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        before = new_record(rec)
        other = os.path.join(self.folder(), "other")
        new_record(other)
        done = subprocess.run(["mount", "--bind", other, rec], capture_output=True)
        if done.returncode != 0:
            self.skipTest("cannot bind-mount: " + done.stderr.decode().strip())
        try:
            self.check_refused_before(work, rec, before, False, "mount point")
        finally:
            subprocess.run(["umount", rec], capture_output=True)
        self.assertEqual(read_bytes(rec), before)

    def test_sticky_folder(self):
        """In a sticky folder only the file's or the folder's owner may replace a file."""
        self.need_root()
        # name, folder owner, record owner, whether nobody may replace it
        cases = [
            ("root's file in root's sticky folder", 0, 0, False),
            ("own file in root's sticky folder", 0, NOBODY, True),
        ]
        for name, folder_owner, owner, allowed in cases:
            with self.subTest(name):
                work = self.folder(0o1777, owner=folder_owner)
                os.chmod(work, 0o1777)
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                os.chown(rec, owner, owner)
                os.chmod(rec, 0o666)
                if allowed:
                    done = zortana("--backend", "headless", "--record", rec, "--events",
                                   "click:1", as_nobody=True)
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertEqual(answered(read_bytes(rec)), 1)
                    self.assertEqual(temporaries(work), [])
                else:
                    self.check_refused_before(work, rec, before, True, "sticky")


# -- 4. access lists and extended attributes -----------------------------------------

def need_tools(case, *tools):
    for tool in tools:
        if shutil.which(tool) is None:
            case.skipTest(f"{tool} is not installed (packages acl, attr)")


def access_list(path):
    """The access list as getfacl prints it by number, without the file name."""
    done = subprocess.run(["getfacl", "--omit-header", "--numeric", "--absolute-names", path],
                          capture_output=True, text=True, check=True)
    return done.stdout


def has_access_list(path):
    try:
        os.getxattr(path, "system.posix_acl_access")
        return True
    except OSError:
        return False


def user_attributes(path):
    return {n: os.getxattr(path, n) for n in os.listxattr(path) if n.startswith("user.")}


class AclsAndAttributes(Case):
    """Write-back never widens who may use the record and keeps what is attached to it."""

    # name, the record's mode, its own access list (setfacl -m), the folder's default one
    # (setfacl -d -m)
    lists = [
        ("none of its own, the folder lets nobody write", 0o660, None, "u:nobody:rw"),
        ("none of its own, the folder's default narrows", 0o644, None, "u::rw,g::-,o::-"),
        ("its own, the folder gives another", 0o640, "u:nobody:r", "g:nogroup:rw"),
        ("its own with a mask, no default", 0o660, "u:nobody:rw,m::r", None),
        ("none at all", 0o640, None, None),
    ]

    def test_exactly_its_own_access_list(self):
        need_tools(self, "setfacl", "getfacl")
        for name, mode, own, default in self.lists:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                new_record(rec)
                os.chmod(rec, mode)
                if own is not None:
                    subprocess.run(["setfacl", "-m", own, rec], check=True)
                if default is not None:
                    done = subprocess.run(["setfacl", "-d", "-m", default, work],
                                          capture_output=True)
                    if done.returncode != 0:
                        self.skipTest("no access lists here: " + done.stderr.decode())
                before = access_list(rec)
                mode_before = stat.S_IMODE(os.stat(rec).st_mode)
                done = zortana("--backend", "headless", "--record", rec, "--events", "click:1")
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(answered(read_bytes(rec)), 1)
                self.assertEqual(access_list(rec), before)
                self.assertEqual(has_access_list(rec), own is not None)
                self.assertEqual(stat.S_IMODE(os.stat(rec).st_mode), mode_before)
                self.assertEqual(temporaries(work), [])

    # name, attributes set with setfattr (name, value as setfattr takes it), what they read
    attributes = [
        ("a comment", [("user.comment", "hola")], {"user.comment": b"hola"}),
        ("several, one with zero bytes",
         [("user.a", "1"), ("user.b", "0x00ff00"), ("user.mime_type", "application/x-rec")],
         {"user.a": b"1", "user.b": b"\0\xff\0", "user.mime_type": b"application/x-rec"}),
        ("a long value", [("user.long", "0x" + "ab" * 2000)], {"user.long": b"\xab" * 2000}),
        ("an empty value", [("user.empty", '""')], {"user.empty": b""}),
    ]

    def test_user_attributes_kept(self):
        need_tools(self, "setfattr")
        for name, given, expected in self.attributes:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                new_record(rec)
                for attribute, value in given:
                    done = subprocess.run(["setfattr", "-n", attribute, "-v", value, rec],
                                          capture_output=True)
                    if done.returncode != 0:
                        self.skipTest("no user attributes here: " + done.stderr.decode())
                self.assertEqual(user_attributes(rec), expected)
                done = zortana("--backend", "headless", "--record", rec, "--events", "click:1")
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(answered(read_bytes(rec)), 1)
                self.assertEqual(user_attributes(rec), expected)
                self.assertEqual(temporaries(work), [])

    def test_attributes_that_cannot_be_kept(self):
        """A tmpfs whose space for inodes and attributes holds the record's attribute once
        but not twice: refused with 73 before the dialog, the record as it was."""
        self.need_root()
        need_tools(self, "setfattr")
        mount = self.folder()
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,nr_inodes=4,mode=0755",
                               "tmpfs", mount], capture_output=True)
        if done.returncode != 0:
            self.skipTest("cannot mount a tmpfs: " + done.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", mount], capture_output=True)
        rec = os.path.join(mount, "r.rec")
        with open(rec, "wb") as f:
            f.write(new_record(os.path.join(self.folder(), "blank.rec")))
        value = "0x" + "cd" * 600
        done = subprocess.run(["setfattr", "-n", "user.big", "-v", value, rec],
                              capture_output=True)
        if done.returncode != 0:
            self.skipTest("tmpfs takes no user attributes here: " + done.stderr.decode())
        before = read_bytes(rec)
        trace = os.path.join(self.folder(), "trace.jsonl")
        done = zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                       "--trace", trace, "--json")
        self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
        self.one_line_error(done, rec, "user.big", "cannot be kept")
        self.assertFalse(os.path.exists(trace), "the dialog ran before the failure")
        self.assertEqual(done.stdout, b"")
        self.assertEqual(read_bytes(rec), before)
        self.assertEqual(user_attributes(rec), {"user.big": b"\xcd" * 600})
        self.assertEqual(temporaries(mount), [])


# -- 5. a record shared with other programs ------------------------------------------

def tty_built():
    done = zortana("--backend", "tty", "--out", os.devnull, stdin=subprocess.DEVNULL,
                   env=dict(os.environ, TERM="dumb"))
    return b"not built" not in done.stderr


class HeldDialog:
    """A terminal dialog of zortana on the record, open in a tmux server of its own until
    answer() presses its default button; the result is read with finish()."""

    def __init__(self, case, rec, *extra):
        self.side = case.folder()
        self.status = os.path.join(self.side, "status")
        self.out, self.err = os.path.join(self.side, "out"), os.path.join(self.side, "err")
        self.title = f"held-{os.getpid()}"
        self.tmux = ["tmux", "-L", f"zortana-shared-{os.getpid()}"]
        script = os.path.join(self.side, "run.sh")
        with open(script, "w") as f:
            f.write(f"exec {ZORTANA} --backend tty --no-sound --record {rec} --title "
                    f"{self.title} {' '.join(extra)} > {self.out} 2> {self.err}\n")
        subprocess.run([*self.tmux, "new-session", "-d", "-x", "100", "-y", "30",
                        f"sh {script}; echo $? > {self.status}; sleep 60"], check=True)
        case.addCleanup(subprocess.run, [*self.tmux, "kill-server"], capture_output=True)
        wait_for(lambda: self.title in self.screen() or read_text(self.status) != "",
                 "the dialog on the terminal")
        if read_text(self.status) != "":
            case.fail("zortana ended before it was answered: " + read_text(self.err))

    def screen(self):
        return subprocess.run([*self.tmux, "capture-pane", "-p"], capture_output=True,
                              text=True).stdout

    def answer(self):
        subprocess.run([*self.tmux, "send-keys", "Enter"], check=True)

    def finish(self):
        """The exit status, standard output and standard error of the run."""
        wait_for(lambda: read_text(self.status) != "", "zortana to end")
        return int(read_text(self.status)), read_bytes(self.out), read_text(self.err)


@contextlib.contextmanager
def held_lock(path):
    """An exclusive flock on path, as another program holds it."""
    fd = os.open(path, os.O_RDONLY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        yield fd
    finally:
        os.close(fd)


def titled(record, title):
    text = title.encode().ljust(50)
    return record[:TITLE] + text + record[TITLE + 50:]


class SharedRecord(Case):
    """The lock for the run, and a record changed by another program meanwhile."""

    def run_on(self, rec, *extra, **kwargs):
        return zortana("--backend", "headless", "--record", rec, "--events", "click:1",
                       *extra, **kwargs)

    def test_locked_record_refused_at_once(self):
        # name, the name the second run is given (relative to the folder)
        cases = [("the same name", "r.rec"), ("a symbolic link", "sym"), ("a hard link", "hard")]
        for name, given in cases:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                os.symlink("r.rec", os.path.join(work, "sym"))
                os.link(rec, os.path.join(work, "hard"))
                trace = os.path.join(self.folder(), "trace.jsonl")
                with held_lock(rec):
                    done = self.run_on(os.path.join(work, given), "--trace", trace, "--json")
                self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
                self.one_line_error(done, given, "in use", "--wait-lock")
                self.assertEqual(done.stdout, b"")
                self.assertFalse(os.path.exists(trace), "the dialog ran")
                self.assertEqual(read_bytes(rec), before)
                self.assertEqual(temporaries(work), [])

    def test_second_run_while_a_dialog_is_open(self):
        """Two runs of zortana: the second ends at once, the first answers into the file."""
        if shutil.which("tmux") is None or not tty_built():
            self.skipTest("needs tmux and the terminal backend to hold a dialog open")
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        new_record(rec)
        dialog = HeldDialog(self, rec, "--json")
        done = self.run_on(rec, "--buttons", "yesno", "--events", "click:2")
        self.assertEqual(done.returncode, CANNOT_WRITE, done.stderr)
        self.one_line_error(done, rec, "in use")
        dialog.answer()
        code, out, err = dialog.finish()
        self.assertEqual(code, 1, err)
        self.assertEqual(json.loads(out)["ANSWER_BUTTON"], 1)
        self.assertEqual(answered(read_bytes(rec)), 1)
        self.assertEqual(temporaries(work), [])

    def test_wait_lock(self):
        """--wait-lock waits for the holder, and then locks and reads the record the name
        reaches, also when the holder put a new one in place."""
        # name, whether the holder replaces the record before it lets go
        for name, replaces in (("let go", False), ("replaced, then let go", True)):
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                with held_lock(rec):
                    proc = subprocess.Popen([ZORTANA, "--backend", "headless", "--record", rec,
                                             "--events", "click:1", "--wait-lock"],
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    self.addCleanup(proc.wait)
                    self.addCleanup(proc.kill)
                    time.sleep(0.3)  # long enough for a run that does not wait to end
                    self.assertIsNone(proc.poll(), "it did not wait for the lock")
                    self.assertEqual(read_bytes(rec), before)
                    if replaces:
                        with open(os.path.join(work, "new"), "wb") as f:
                            f.write(titled(before, "replaced"))
                        os.rename(os.path.join(work, "new"), rec)
                out, err = proc.communicate(timeout=WAIT)
                self.assertEqual(proc.returncode, 1, err)
                after = read_bytes(rec)
                self.assertEqual(answered(after), 1)
                expected_title = "replaced" if replaces else ""
                self.assertEqual(after[TITLE:TITLE + 50].decode().strip(), expected_title)
                self.assertEqual(temporaries(work), [])

    def test_out_is_not_locked(self):
        """With --out the record is only read: a lock on it does not stop the run."""
        work = self.folder()
        rec = os.path.join(work, "r.rec")
        before = new_record(rec)
        out = os.path.join(work, "out.rec")
        with held_lock(rec):
            done = self.run_on(rec, "--out", out)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(answered(read_bytes(out)), 1)
        self.assertEqual(read_bytes(rec), before)

    # name, what another program does to the record while the dialog is open (given the
    # record's path and its bytes), whether the record is then left to it
    changes = [
        ("replaced by a rename",
         lambda rec, old: replace_file(rec, titled(old, "other")), True),
        ("written in place, same size",
         lambda rec, old: write_in_place(rec, titled(old, "other")), True),
        ("written in place, the same bytes", lambda rec, old: write_in_place(rec, old), True),
        ("mode changed", lambda rec, old: os.chmod(rec, 0o600), True),
        ("user attribute added", lambda rec, old: os.setxattr(rec, "user.tag", b"x"), True),
        ("removed", lambda rec, old: os.unlink(rec), True),
        ("only read", lambda rec, old: read_bytes(rec), False),
    ]

    def test_changed_while_the_dialog_is_open(self):
        if shutil.which("tmux") is None or not tty_built():
            self.skipTest("needs tmux and the terminal backend to hold a dialog open")
        for name, change, left in self.changes:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                old = new_record(rec)
                os.chmod(rec, 0o644)
                dialog = HeldDialog(self, rec, "--json")
                change(rec, old)
                theirs = read_bytes(rec) if os.path.exists(rec) else None
                their_mode = os.stat(rec).st_mode if os.path.exists(rec) else None
                dialog.answer()
                code, out, err = dialog.finish()
                subprocess.run([*dialog.tmux, "kill-server"], capture_output=True)
                self.assertEqual(json.loads(out)["ANSWER_BUTTON"], 1, "no answer printed")
                self.assertEqual(temporaries(work), [])
                if left:
                    self.assertEqual(code, CHANGED, err)
                    self.assertEqual(len(err.splitlines()), 1, err)
                    for word in (rec, "changed by another program", "button 1 was pressed",
                                 "ANSWER_BUTTON 1"):
                        self.assertIn(word, err)
                    if theirs is None:
                        self.assertFalse(os.path.exists(rec), "the record was made again")
                    else:
                        self.assertEqual(read_bytes(rec), theirs)
                        self.assertEqual(os.stat(rec).st_mode, their_mode)
                else:
                    self.assertEqual(code, 1, err)
                    self.assertEqual(answered(read_bytes(rec)), 1)


def replace_file(path, data):
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.rename(path + ".new", path)


def write_in_place(path, data):
    with open(path, "r+b") as f:
        f.write(data)


# -- 6. signals ---------------------------------------------------------------------

def rt(offset_from_min=None, offset_from_max=None):
    if offset_from_min is not None:
        return signal.SIGRTMIN + offset_from_min
    return signal.SIGRTMAX - offset_from_max


ENDING = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGUSR1,
          signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU,
          signal.SIGXFSZ, signal.SIGPOLL, signal.SIGPWR, signal.SIGSTKFLT, signal.SIGSYS,
          signal.SIGTRAP, signal.SIGPIPE, rt(0), rt(1), rt(15), rt(None, 1), rt(None, 0)]
# Cleaned up, then ended by the default action (a core dump stays possible).
FAULTS = [signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT]


def name_of(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"SIGRTMIN+{number - signal.SIGRTMIN}"


def no_core_dumps(ignored=()):
    def setup():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for s in ignored:
            signal.signal(s, signal.SIG_IGN)
    return setup


def qt_offscreen_built():
    """Whether this zortana has the Qt backend (an offscreen window needs no display)."""
    done = zortana("--backend", "qt", "--events", "x",
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return b"not built" not in done.stderr


class OpenDialog:
    """zortana with its dialog held open: a Qt window on the offscreen platform, ready
    once its trace has a line (the stop handlers are in place before the dialog)."""

    def __init__(self, case, ignored=()):
        self.work = case.folder()
        self.rec = os.path.join(self.work, "r.rec")
        self.before = new_record(self.rec)
        self.trace = os.path.join(case.folder(), "trace.jsonl")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.proc = subprocess.Popen([ZORTANA, "--backend", "qt", "--no-sound", "--record",
                                      self.rec, "--title", "changed", "--countdown", "600",
                                      "--trace", self.trace], env=env, cwd=self.work,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     preexec_fn=no_core_dumps(ignored))
        case.addCleanup(self.end)
        wait_for(lambda: self.proc.poll() is not None or
                 (os.path.exists(self.trace) and os.path.getsize(self.trace) > 0),
                 "the dialog to open")
        if self.proc.poll() is not None:
            case.fail("zortana ended before the signal: " + self.proc.stderr.read().decode())
        case.assertEqual(len(temporaries(self.work)), 1, "no temporary file was prepared")

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.proc.stderr.close()


class Signals(Case):
    def setUp(self):
        if not qt_offscreen_built():
            self.skipTest("zortana has no Qt backend to hold a dialog open")

    def check_kept(self, dialog):
        self.assertEqual(read_bytes(dialog.rec), dialog.before, "the record changed")
        self.assertEqual(sorted(os.listdir(dialog.work)), ["r.rec"], "files left")

    def test_every_ending_signal(self):
        for number in ENDING + FAULTS:
            with self.subTest(name_of(number)):
                dialog = OpenDialog(self)
                os.kill(dialog.proc.pid, number)
                dialog.proc.wait(timeout=WAIT)
                code = dialog.proc.returncode
                if number in FAULTS:
                    # Ended by the signal itself, which a shell reports as 128 + n.
                    self.assertEqual(code, -number, dialog.proc.stderr.read())
                else:
                    self.assertEqual(code, 128 + number, dialog.proc.stderr.read())
                self.check_kept(dialog)

    def test_ignored_signal_stays_ignored(self):
        for number in (signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGUSR1,
                       signal.SIGPIPE, signal.SIGQUIT, rt(0)):
            with self.subTest(name_of(number)):
                dialog = OpenDialog(self, ignored=[number])
                os.kill(dialog.proc.pid, number)
                time.sleep(0.3)  # long enough for a handled signal to end the run
                self.assertIsNone(dialog.proc.poll(), f"{name_of(number)} was handled")
                os.kill(dialog.proc.pid, signal.SIGUSR2)
                dialog.proc.wait(timeout=WAIT)
                self.assertEqual(dialog.proc.returncode, 128 + signal.SIGUSR2)
                self.check_kept(dialog)


class BrokenPipe(Case):
    """The kernel's SIGPIPE for a write to a closed pipe does not end the run."""

    def test_answer_into_a_closed_pipe(self):
        # what is written to standard output, extra arguments
        cases = [("--json", ["--json"]), ("--show", ["--show"]), ("--trace -", ["--trace", "-"])]
        for name, extra in cases:
            with self.subTest(name):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                new_record(rec)
                read_end, write_end = os.pipe()
                os.close(read_end)
                try:
                    done = subprocess.run([ZORTANA, "--backend", "headless", "--record", rec,
                                           "--events", "click:1", *extra], stdout=write_end,
                                          stderr=subprocess.PIPE, timeout=WAIT)
                finally:
                    os.close(write_end)
                self.assertNotIn(done.returncode, (-signal.SIGPIPE, 128 + signal.SIGPIPE),
                                 "ended by the kernel's SIGPIPE")
                self.assertEqual(temporaries(work), [])


class TerminalSignals(Case):
    """The terminal dialog in tmux: signals it relays (after giving the terminal back)
    and signals that reach zortana's handlers directly end alike."""

    def setUp(self):
        if shutil.which("tmux") is None:
            self.fail("tmux is not installed")
        done = zortana("--backend", "tty", "--out", os.devnull, stdin=subprocess.DEVNULL,
                       env=dict(os.environ, TERM="dumb"))
        if b"not built" in done.stderr:
            self.skipTest("zortana has no terminal backend")

    def test_signals(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1,
                       signal.SIGPIPE, signal.SIGQUIT, rt(0), signal.SIGABRT, signal.SIGSEGV):
            with self.subTest(name_of(number)):
                work = self.folder()
                rec = os.path.join(work, "r.rec")
                before = new_record(rec)
                side = self.folder()
                pid_file, status_file = os.path.join(side, "pid"), os.path.join(side, "status")
                script = os.path.join(side, "run.sh")
                title = "edges-" + name_of(number)
                with open(script, "w") as f:
                    f.write(f"ulimit -c 0\necho $$ > {pid_file}\ncd {work}\nexec {ZORTANA} "
                            f"--backend tty --no-sound --record {rec} --title {title} "
                            "--countdown 600\n")
                tmux = ["tmux", "-L", SOCKET_NAME]
                subprocess.run([*tmux, "new-session", "-d", "-x", "100", "-y", "30",
                                f"sh {script}; echo $? > {status_file}; sleep 60"], check=True)
                try:
                    def screen():
                        return subprocess.run([*tmux, "capture-pane", "-p"],
                                              capture_output=True, text=True).stdout
                    wait_for(lambda: title in screen(), "the dialog on the terminal")
                    wait_for(lambda: read_text(pid_file) != "", "the pid")
                    self.assertEqual(len(temporaries(work)), 1, "no temporary file prepared")
                    os.kill(int(read_text(pid_file)), number)
                    wait_for(lambda: read_text(status_file) != "", "zortana to end")
                    self.assertEqual(int(read_text(status_file)), 128 + number)
                finally:
                    subprocess.run([*tmux, "kill-server"], capture_output=True)
                self.assertEqual(read_bytes(rec), before)
                self.assertEqual(sorted(os.listdir(work)), ["r.rec"])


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
