// Zortana.Record from JScript takes only what a field holds. Each row puts a value and
// wants either "ok" and what the property then reads, or the error number (hex) and the
// property's value kept. A JScript array, {} and a function reach the object as objects
// and are refused, never read as their text. Prints a line per row that differs, then
// "all rows as expected" when none did, and "done".
var r = new ActiveXObject("Zortana.Record");
var failed = 0;
var TYPE = "80020005", OVER = "8002000A", BAD = "80070057";

function hex(n) {
  var h = (n < 0 ? n + 4294967296 : n).toString(16).toUpperCase();
  while (h.length < 8) h = "0" + h;
  return h;
}

function put(name, start, rows) {
  for (var i = 0; i < rows.length; i++) {
    var label = rows[i][0], value = rows[i][1], want = rows[i][2], then = rows[i][3];
    r[name] = start;
    var got = "ok", said = "";
    try {
      r[name] = value;
    } catch (e) {
      got = hex(e.number);
      said = e.description;
    }
    var now = String(r[name]);
    if (got != want || now != then || (got != "ok" && said.indexOf(name) != 0)) {
      WScript.Echo("FAIL " + name + " = " + label + ": " + got + " then " + now + ", wanted " +
                   want + " then " + then + " (" + said + ")");
      failed++;
    }
  }
}

// Integers: whole numbers from -32768 to 65535; JScript passes small integers as VT_I4
// and the others as doubles.
put("POS_X", 3, [
  ["5", 5, "ok", "5"],
  ["-32768", -32768, "ok", "-32768"],
  ["65535 (the same 16 bits as -1)", 65535, "ok", "-1"],
  ["2.5 * 400 (a double)", 2.5 * 400, "ok", "1000"],
  ["65536", 65536, OVER, "3"],
  ["-32769", -32769, OVER, "3"],
  ["3000000000", 3000000000, OVER, "3"],
  ["1.5", 1.5, TYPE, "3"],
  ["NaN", NaN, TYPE, "3"],
  ["Infinity", Infinity, OVER, "3"],
  ["\"12\"", "12", "ok", "12"],
  ["\"-7\"", "-7", "ok", "-7"],
  ["\"+7\"", "+7", "ok", "7"],
  ["\"70000\"", "70000", OVER, "3"],
  ["\"1e3\"", "1e3", TYPE, "3"],
  ["\"&H10\"", "&H10", TYPE, "3"],
  ["\"0x10\"", "0x10", TYPE, "3"],
  ["\" 5\"", " 5", TYPE, "3"],
  ["\"5 \"", "5 ", TYPE, "3"],
  ["\"1.0\"", "1.0", TYPE, "3"],
  ["\"\"", "", TYPE, "3"],
  ["[1,2]", [1, 2], TYPE, "3"],
  ["[7]", [7], TYPE, "3"],
  ["{}", {}, TYPE, "3"],
  ["a function", function () { return 4; }, TYPE, "3"],
  ["new Date()", new Date(), TYPE, "3"],
  ["true", true, TYPE, "3"],
  ["null", null, TYPE, "3"],
  ["undefined", undefined, TYPE, "3"]
]);

// Texts: strings, and numbers as their text.
put("TITLE", "before", [
  ["a string", "hola", "ok", "hola"],
  ["12", 12, "ok", "12"],
  ["3000000000", 3000000000, "ok", "3000000000"],
  ["{}", {}, TYPE, "before"],
  ["[1,2]", [1, 2], TYPE, "before"],
  ["a function", function () { return "x"; }, TYPE, "before"],
  ["true", true, TYPE, "before"],
  ["null", null, TYPE, "before"],
  ["undefined", undefined, TYPE, "before"],
  ["51 characters", new Array(52).join("x"), BAD, "before"]
]);

// Bytes reads as an array of variants, which VBArray opens, and is written back whole.
r.Clear();
r.TITLE = "Bytes";
var b = r.Bytes;
var bytes = new VBArray(b).toArray();
if (bytes.length == 575 && bytes[6] == 66 && bytes[7] == 121) {
  WScript.Echo("Bytes opens with VBArray");
} else {
  WScript.Echo("FAIL Bytes through VBArray: " + bytes.length + " elements");
  failed++;
}
r.Clear();
r.Bytes = b;
if (r.TITLE != "Bytes") {
  WScript.Echo("FAIL Bytes written back: TITLE is '" + r.TITLE + "'");
  failed++;
}
// A JScript array is an object, never read element by element: refused, record kept.
try {
  r.Bytes = bytes;
  WScript.Echo("FAIL a JScript array written to Bytes");
  failed++;
} catch (e) {
  if (hex(e.number) != TYPE || e.description.indexOf("Bytes takes an array") != 0) {
    WScript.Echo("FAIL a JScript array to Bytes: " + hex(e.number) + " " + e.description);
    failed++;
  }
}
// An array a COM object makes (Scripting.Dictionary's Items) is one Bytes takes. (The
// keys are strings: Wine's Dictionary takes no more than 256 numbers as keys.)
function items(count, odd) {
  var d = new ActiveXObject("Scripting.Dictionary");
  for (var i = 0; i < count; i++) d.Add("k" + i, i == 9 && odd !== undefined ? odd : bytes[i]);
  return d.Items();
}
var rows = [
  ["575 numbers", items(575), "ok"],
  ["one 256", items(575, 256), OVER],
  ["one -1", items(575, -1), OVER],
  ["one 1.5", items(575, 1.5), TYPE],
  ["one a string", items(575, "7"), TYPE],
  ["one an object", items(575, {}), TYPE],
  ["574 numbers", items(574), BAD]
];
for (var i = 0; i < rows.length; i++) {
  r.Clear();
  var got = "ok";
  try {
    r.Bytes = rows[i][1];
  } catch (e) {
    got = hex(e.number);
  }
  var title = r.TITLE;
  if (got != rows[i][2] || title != (got == "ok" ? "Bytes" : "")) {
    WScript.Echo("FAIL Bytes = " + rows[i][0] + ": " + got + ", TITLE '" + title + "'");
    failed++;
  }
}
if (failed == 0) WScript.Echo("all rows as expected");
WScript.Echo("done");
