' A text too long for its field is a run-time error carrying the description: caught, the
' script reads it from Err; not caught, the script stops there.
Set r = CreateObject("Zortana.Record")
On Error Resume Next
r.TITLE = String(51, "x")
WScript.Echo "caught " & Hex(Err.Number) & " from " & Err.Source & ": " & Err.Description
On Error GoTo 0
WScript.Echo "TITLE is still [" & r.TITLE & "]"
r.TITLE = String(51, "x")
WScript.Echo "not reached"
