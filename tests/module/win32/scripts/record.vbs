' A VBScript client: fills Zortana.Record, opens MZOR.FZOR (the suite presses No from
' outside), prints the answer, then checks Bytes and Clear. Wine's VBScript stops
' silently at a function it lacks, so the last line says the script ran to its end.
Set r = CreateObject("Zortana.Record")
r.TITLE = "Zortana script"
r.LINE_1 = Chr(191) & "Guardar los cambios?"
r.BUTTON_SET = 3
r.DEFAULT_BUTTON = 1
r.CHECK_CAPTION = "No preguntar"
Set f = CreateObject("MZOR.FZOR")
ok = f.DoModal()
WScript.Echo "answer ok=" & ok & " button=" & r.ANSWER_BUTTON & " check=" & r.ANSWER_CHECK & " timeout=" & r.ANSWER_TIMEOUT
If r.LINE_1 = Chr(191) & "Guardar los cambios?" Then WScript.Echo "LINE_1 reads back"
' The round trip through Clear shows what Bytes holds.
b = r.Bytes
If IsArray(b) Then WScript.Echo "Bytes is an array"
r.Clear
If r.TITLE = "" And r.CHECK_INITIAL = "0" And r.BUTTON_SET = 0 Then WScript.Echo "Clear made it blank"
r.Bytes = b
If r.TITLE = "Zortana script" And r.ANSWER_BUTTON = 2 Then WScript.Echo "Bytes written back"
WScript.Echo "done"
