' Null where a function needs a value: the errors each function gives.
Sub Try(what, code)
  On Error Resume Next
  Err.Clear
  Dim r
  r = Eval(code)
  If Err.Number = 0 Then
    MsgBox what & ": " & TypeName(r)
  Else
    MsgBox what & ": " & Err.Number
  End If
End Sub
Try "Sgn", "Sgn(Null)"
'> Sgn: 94
Try "Replace text", "Replace(Null, ""a"", ""b"")"
'> Replace text: 94
Try "Replace find", "Replace(""abc"", Null, ""b"")"
'> Replace find: 94
Try "Split", "Split(Null)"
'> Split: 94
Try "Split delimiter", "Split(""a b"", Null)"
'> Split delimiter: 94
Try "Join", "Join(Null)"
'> Join: 94
Try "Join delimiter", "Join(Array(1, 2), Null)"
'> Join delimiter: 94
Try "Mid start", "Mid(""abc"", Null)"
'> Mid start: 94
Try "Mid text", "Mid(Null, 1)"
'> Mid text: Null
Try "InStrRev start", "InStrRev(""abc"", ""b"", Null)"
'> InStrRev start: 94
Try "InStrRev text", "InStrRev(Null, ""b"")"
'> InStrRev text: Null
Try "MonthName", "MonthName(Null)"
'> MonthName: 94
Try "FormatNumber", "FormatNumber(Null)"
'> FormatNumber: 13
Try "FormatCurrency", "FormatCurrency(Null)"
'> FormatCurrency: 13
Try "FormatPercent", "FormatPercent(Null)"
'> FormatPercent: 13
Try "FormatDateTime", "FormatDateTime(Null)"
'> FormatDateTime: 13
Try "Weekday", "Weekday(Null)"
'> Weekday: Null
Try "Weekday bad first day", "Weekday(Null, -1)"
'> Weekday bad first day: 5
