#!/usr/bin/env python3
"""The suite's own rules, checked without any window: a difference in a trace line, the
record, the answer or the exit status is found; the check-box toggle and the ticks before
the input are worked out right; access keys and the runs of a record are the intended
ones; the record table covers what it claims to cover."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_rules  # noqa: E402
import outcome  # noqa: E402
import records  # noqa: E402
import runs  # noqa: E402

OPENED = '{"delivery":{"control":"F-ZOR","control_id":117440513,"event_id":117440768},"procedure":"OnOpened"}'
TICK = '{"delivery":{"control":"TIMER","control_id":117440522,"event_id":100663299},"procedure":"OnTimer"}'
PRESS2 = '{"delivery":{"control":"BT2","control_id":117440519,"event_id":-600},"procedure":"OnBt2Click"}'
CHECK_READ = '{"op":"CheckValue.get","control":"CHECK1","result":0}'


def an_outcome(status=2, trace=(OPENED, PRESS2, CHECK_READ), record=bytes(575), answer=None):
    return outcome.Outcome(status, list(trace), record, dict(answer or {"ANSWER_BUTTON": 2}))


class Differences(unittest.TestCase):
    def test_each_kind_of_difference_is_found(self):
        base = an_outcome()
        changed_record = bytearray(base.record)
        changed_record[569] = 1
        cases = [
            ("trace line", an_outcome(trace=(OPENED, TICK, PRESS2, CHECK_READ)), "+"),
            ("record byte", an_outcome(record=bytes(changed_record)), "ANSWER_BUTTON 1 (headless 0)"),
            ("answer", an_outcome(answer={"ANSWER_BUTTON": 3}), "answer"),
            ("exit status", an_outcome(status=3), "exit status 3"),
        ]
        for name, got, mark in cases:
            with self.subTest(name):
                found = outcome.differences("qt", got, base, closes=False)
                self.assertTrue(any(mark in line for line in found), found)

    def test_equal_outcomes_and_the_closed_ending_agree(self):
        self.assertEqual(outcome.differences("qt", an_outcome(), an_outcome(), False), [])
        closed, ended = an_outcome(status=5), an_outcome(status=6)
        self.assertEqual(outcome.differences("tty", closed, ended, closes=True), [])
        self.assertNotEqual(outcome.differences("tty", closed, ended, closes=False), [])


class Events(unittest.TestCase):
    def test_ticks_before_the_input(self):
        for trace, ticks in [((OPENED, PRESS2), 0), ((OPENED, TICK, TICK, PRESS2), 2),
                             ((OPENED, TICK, PRESS2, TICK), 1), ((OPENED,), 0)]:
            with self.subTest(ticks=ticks):
                self.assertEqual(outcome.ticks_before_input(list(trace)), ticks)

    def test_check_toggle_flips_the_read_and_the_answer(self):
        toggled = outcome.with_check_toggled(an_outcome(answer={"ANSWER_CHECK": 0}))
        self.assertIn('"result":1', toggled.trace[2])
        self.assertEqual(toggled.record[571:573], b"\x01\x00")
        self.assertEqual(toggled.answer["ANSWER_CHECK"], 1)
        again = outcome.with_check_toggled(toggled)
        self.assertEqual(again.trace, an_outcome().trace)
        self.assertEqual(again.record, bytes(575))

    def test_scripts(self):
        cases = [(runs.Run("pointer", 2), 0, "click:2"), (runs.Run("key", 3), 2, "tick,tick,click:3"),
                 (runs.Run("check", 1), 0, "click:1"), (runs.Run("escape"), 1, "tick"),
                 (runs.Run("countdown"), 0, "tick*32767")]
        for run, ticks, script in cases:
            with self.subTest(run.name):
                self.assertEqual(run.script(ticks), script)


class Rules(unittest.TestCase):
    def test_access_keys(self):
        cases = [("&Sí", "s"), ("Cance&lar", "l"), ("I&&D &Ver", "v"), ("Sin tecla", None),
                 ("A&&B", None), ("&", None), ("&GUARDAR", "g")]
        for caption, key in cases:
            with self.subTest(caption):
                self.assertEqual(dialog_rules.access_key(caption), key)

    def test_focus_and_captions(self):
        by_name = {r.name: r for r in records.RECORDS}
        cases = [("std-0", 1, ("&Aceptar",)), ("std-2", 3, ("&Abortar", "&Ignorar", "Cance&lar")),
                 ("own-1", 2, ("&Descartar", "&Volver   ")), ("default-0", None, None),
                 ("std-set7", None, ()), ("own-6", None, ())]
        for name, focus, shown in cases:
            with self.subTest(name):
                self.assertEqual(dialog_rules.focused_button(by_name[name]), focus)
                if shown is not None:
                    self.assertEqual(tuple(c.rstrip() for c in dialog_rules.captions(by_name[name])),
                                     tuple(c.rstrip() for c in shown))

    def test_runs_of_a_record(self):
        record = records.Record("x", 1, default=2, check="clear", countdown=3)
        names = [run.name for run in runs.runs_of(record, 0)]
        self.assertEqual(names, ["pointer BT1", "key Alt+a (BT1)", "pointer BT2", "key Alt+l (BT2)",
                                 "Tab*1 Space Enter (BT2)", "countdown", "escape"])
        quick = records.Record("y", 0, countdown=1)
        self.assertEqual([run.kind for run in runs.runs_of(quick, 1)], ["countdown"])


class Coverage(unittest.TestCase):
    def test_the_table_covers_what_it_claims(self):
        rows = records.RECORDS
        self.assertGreaterEqual(len(rows), 30)
        standard = {r.button_set for r in rows if not r.labels}
        custom = {r.button_set for r in rows if r.labels}
        self.assertLessEqual(set(range(7)), standard)
        self.assertLessEqual(set(range(7)), custom)
        self.assertEqual({r.check for r in rows}, {"hidden", "clear", "ticked"})
        self.assertLessEqual({1, 3, 10}, {r.countdown for r in rows})
        icons = {r.icon for r in rows}
        self.assertLessEqual(set(range(0, 9)), icons)
        self.assertTrue(any(i < 0 or i > 8 for i in icons))
        modes = {r.placement[0] for r in rows}
        self.assertLessEqual(set(range(5)), modes)
        self.assertTrue(any(m < 0 for m in modes) and any(m > 4 for m in modes))
        self.assertTrue(any(r.placement[0] == 4 and min(r.placement[1:]) < 1 for r in rows))
        self.assertEqual(len({r.title for r in rows}), len(rows))  # windows found by title


if __name__ == "__main__":
    unittest.main()
