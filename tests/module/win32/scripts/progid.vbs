' Both objects made by ProgID, as a script client of this bitness makes them, and one
' dialog that its one-second countdown answers.
Set f = CreateObject("MZOR.FZOR")
Set r = CreateObject("Zortana.Record")
r.COUNTDOWN_SECONDS = 1
ok = f.DoModal()
WScript.Echo "made both, ok=" & ok & " timeout=" & r.ANSWER_TIMEOUT
WScript.Echo "done"
