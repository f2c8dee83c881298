// A JScript client: fills Zortana.Record, opens MZOR.FZOR (the suite presses No from
// outside), prints the answer; a character Windows-1252 lacks is a script error with
// its description.
var r = new ActiveXObject("Zortana.Record");
r.TITLE = "Zortana script";
r.LINE_1 = "\u00bfGuardar los cambios? \u20ac";
r.BUTTON_SET = 4;
r.DEFAULT_BUTTON = 1;
var f = new ActiveXObject("MZOR.FZOR");
var ok = f.DoModal();
WScript.Echo("answer ok=" + ok + " button=" + r.ANSWER_BUTTON + " check=" + r.ANSWER_CHECK +
             " timeout=" + r.ANSWER_TIMEOUT);
if (r.LINE_1 == "\u00bfGuardar los cambios? \u20ac") WScript.Echo("LINE_1 reads back");
try {
  r.TITLE = "tick \u2713";
  WScript.Echo("no error");
} catch (e) {
  WScript.Echo("error: " + e.description);
}
WScript.Echo("done");
