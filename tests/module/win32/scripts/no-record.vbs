' DoModal with no record shared fails at once with a description naming WK_ZORTANA and
' its length, and opens no window; a Record made afterwards is then the dialog's record.
Set f = CreateObject("MZOR.FZOR")
On Error Resume Next
ok = f.DoModal()
WScript.Echo "refused: " & Err.Description
On Error GoTo 0
Set r = CreateObject("Zortana.Record")
r.COUNTDOWN_SECONDS = 1
r.DEFAULT_BUTTON = 2
ok = f.DoModal()
WScript.Echo "then ok=" & ok & " timeout=" & r.ANSWER_TIMEOUT
WScript.Echo "done"
