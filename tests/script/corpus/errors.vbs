' Error handling: On Error Resume Next, the Err object, errors raised in
' called procedures, On Error GoTo 0.
Sub Fails()
  Dim x
  x = 1 / 0
  MsgBox "not reached"
End Sub

Sub Guarded()
  On Error Resume Next
  Err.Raise 1000, "Guarded", "inner"
  MsgBox "guarded goes on: " & Err.Number
End Sub

Function LeavesEarly()
  On Error Resume Next
  Err.Raise 77
  If Err.Number = 77 Then Exit Function
End Function

Sub Main
  On Error Resume Next
  Dim x
  x = 1 / 0
  MsgBox Err.Number & " " & Err.Description
  '> 11 Division by zero
  Err.Clear
  MsgBox Err.Number & "[" & Err.Description & "]"
  '> 0[]
  Fails
  MsgBox "after Fails: " & Err.Number
  '> after Fails: 11
  Err.Clear
  Err.Raise vbObjectError + 513, "MySource", "Custom failure"
  MsgBox (Err.Number - vbObjectError) & " " & Err.Source & " " & Err.Description
  '> 513 MySource Custom failure
  Err.Raise 9
  MsgBox Err.Number & " " & Err.Description
  '> 9 Subscript out of range
  Guarded
  '> guarded goes on: 1000
  MsgBox "after Guarded: " & Err.Number
  '> after Guarded: 1000
  Err.Clear
  LeavesEarly
  MsgBox "Exit Function clears Err: " & Err.Number
  '> Exit Function clears Err: 0
  Err.Raise 0
  MsgBox "raising 0: " & Err.Number
  '> raising 0: 5
  Dim o
  o.Missing = 1
  MsgBox Err.Number & " " & Err.Description
  '> 424 Object required
  Set o = New Plain
  o.Missing
  MsgBox Err.Number & " " & Err.Description
  '> 438 Object doesn't support this property or method
  Dim a(1)
  a(5) = 1
  MsgBox Err.Number
  '> 9
  x = CLng("abc")
  MsgBox Err.Number & " " & Err
  '> 13 13
  x = CInt(40000)
  MsgBox Err.Number & " " & Err.Description
  '> 6 Overflow
  x = Sqr(-1)
  MsgBox Err.Number
  '> 5
  On Error GoTo 0
  MsgBox "cleared: " & Err.Number
  '> cleared: 0
  x = Null + 1
  MsgBox "null arithmetic is no error: " & IsNull(x)
  '> null arithmetic is no error: True
  x = CStr(Null)
  MsgBox "not reached"
End Sub
'! Invalid use of Null (line 78)

Class Plain
End Class
