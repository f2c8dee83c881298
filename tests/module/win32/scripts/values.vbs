' Zortana.Record from VBScript takes only what a field holds. Each row puts a value and
' wants either "ok" and what the property then reads, or the error number (hex) and the
' property's value kept. Prints a line per row that differs, then "all rows as expected"
' when none did, and "done". (Wine's VBScript has no Eval or Execute: one routine per
' property.)
Set r = CreateObject("Zortana.Record")
failed = 0
Const TYPEMISMATCH = "80020005"
Const OVERFLOW = "8002000A"
Const BADTEXT = "80070057"

Sub Compare(name, label, got, said, want, now, wanted)
  If got <> want Or CStr(now) <> wanted Or (got <> "ok" And InStr(said, name) <> 1) Then
    WScript.Echo "FAIL " & name & " = " & label & ": " & got & " then " & now & ", wanted " & want & " then " & wanted & " (" & said & ")"
    failed = failed + 1
  End If
End Sub

Sub PosX(label, value, want, wanted)
  r.POS_X = 3
  On Error Resume Next
  r.POS_X = value
  got = "ok"
  If Err.Number <> 0 Then got = Right("0000000" & Hex(Err.Number), 8)
  said = Err.Description
  On Error GoTo 0
  Compare "POS_X", label, got, said, want, r.POS_X, wanted
End Sub

' An object goes by Set: VBScript would otherwise ask it for its default value itself.
Sub PosXObject(label, value, want)
  r.POS_X = 3
  On Error Resume Next
  Set r.POS_X = value
  got = "ok"
  If Err.Number <> 0 Then got = Right("0000000" & Hex(Err.Number), 8)
  said = Err.Description
  On Error GoTo 0
  Compare "POS_X", label, got, said, want, r.POS_X, "3"
End Sub

Sub Title(label, value, want, wanted)
  r.TITLE = "before"
  On Error Resume Next
  r.TITLE = value
  got = "ok"
  If Err.Number <> 0 Then got = Right("0000000" & Hex(Err.Number), 8)
  said = Err.Description
  On Error GoTo 0
  Compare "TITLE", label, got, said, want, r.TITLE, wanted
End Sub

Sub WriteBytes(label, value, want, title_wanted)
  r.Clear
  On Error Resume Next
  r.Bytes = value
  got = "ok"
  If Err.Number <> 0 Then got = Right("0000000" & Hex(Err.Number), 8)
  said = Err.Description
  On Error GoTo 0
  If got <> want Or r.TITLE <> title_wanted Or (got <> "ok" And InStr(said, "Bytes takes an array") <> 1) Then
    WScript.Echo "FAIL Bytes = " & label & ": " & got & ", TITLE [" & r.TITLE & "] (" & said & ")"
    failed = failed + 1
  End If
End Sub

' Integers: whole numbers from -32768 to 65535.
PosX "CByte(7)", CByte(7), "ok", "7"
PosX "CInt(-5)", CInt(-5), "ok", "-5"
PosX "CLng(65535) (the same 16 bits as -1)", CLng(65535), "ok", "-1"
PosX "CLng(65536)", CLng(65536), OVERFLOW, "3"
PosX "-32769", -32769, OVERFLOW, "3"
PosX "CDbl(3)", CDbl(3), "ok", "3"
PosX "CSng(4)", CSng(4), "ok", "4"
PosX "2.5", 2.5, TYPEMISMATCH, "3"
PosX "3000000000", 3000000000, OVERFLOW, "3"
PosX "CCur(12)", CCur(12), "ok", "12"
PosX "CCur(1.5)", CCur(1.5), TYPEMISMATCH, "3"
PosX """12""", "12", "ok", "12"
PosX """-7""", "-7", "ok", "-7"
PosX """70000""", "70000", OVERFLOW, "3"
PosX """1e3""", "1e3", TYPEMISMATCH, "3"
PosX """&H10""", "&H10", TYPEMISMATCH, "3"
PosX """ 12""", " 12", TYPEMISMATCH, "3"
PosX """12 """, "12 ", TYPEMISMATCH, "3"
PosX """1.0""", "1.0", TYPEMISMATCH, "3"
PosX """""", "", TYPEMISMATCH, "3"
PosX "True", True, TYPEMISMATCH, "3"
PosX "Empty", Empty, TYPEMISMATCH, "3"
PosX "Null", Null, TYPEMISMATCH, "3"
PosX "a date", DateSerial(2026, 4, 1), TYPEMISMATCH, "3"
PosX "Array(1, 2)", Array(1, 2), TYPEMISMATCH, "3"
PosXObject "Nothing", Nothing, TYPEMISMATCH
PosXObject "a Dictionary", CreateObject("Scripting.Dictionary"), TYPEMISMATCH

' Texts: strings, and numbers as their text.
Title "a string", "hola", "ok", "hola"
Title "12", 12, "ok", "12"
Title "CCur(5)", CCur(5), "ok", "5"
Title "True", True, TYPEMISMATCH, "before"
Title "Empty", Empty, TYPEMISMATCH, "before"
Title "Null", Null, TYPEMISMATCH, "before"
Title "a date", DateSerial(2026, 4, 1), TYPEMISMATCH, "before"
Title "Array(""a"")", Array("a"), TYPEMISMATCH, "before"
Title "51 characters", String(51, "x"), BADTEXT, "before"

' Bytes reads as an array VBScript opens itself, and takes any array of 575 numbers.
r.Clear
r.TITLE = "Bytes"
b = r.Bytes
If UBound(b) = 574 And b(6) = 66 And b(7) = 121 Then
  WScript.Echo "Bytes opens as an array"
Else
  WScript.Echo "FAIL Bytes as an array: UBound " & UBound(b)
  failed = failed + 1
End If
WriteBytes "as read", b, "ok", "Bytes"
Dim a(574)
For i = 0 To 574
  a(i) = b(i)
Next
WriteBytes "Dim a(574) of bytes", a, "ok", "Bytes"
For i = 0 To 574
  a(i) = CLng(b(i))
Next
WriteBytes "Dim a(574) of CLng", a, "ok", "Bytes"
a(9) = 256
WriteBytes "one 256", a, OVERFLOW, ""
a(9) = -1
WriteBytes "one -1", a, OVERFLOW, ""
a(9) = 1.5
WriteBytes "one 1.5", a, TYPEMISMATCH, ""
a(9) = "7"
WriteBytes "one a string", a, TYPEMISMATCH, ""
a(9) = True
WriteBytes "one True", a, TYPEMISMATCH, ""
a(9) = 32
Dim short(573)
WriteBytes "574 elements", short, BADTEXT, ""
Dim square(24, 22)
WriteBytes "two dimensions", square, TYPEMISMATCH, ""
WriteBytes "a string", "Bytes", TYPEMISMATCH, ""
WriteBytes "the number 5", 5, TYPEMISMATCH, ""
If failed = 0 Then WScript.Echo "all rows as expected"
WScript.Echo "done"
