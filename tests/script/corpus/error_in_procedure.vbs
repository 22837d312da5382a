' An error inside a called procedure names the line where it happened.
Sub Main
  MsgBox "start"
  Helper 3
End Sub

Sub Helper(n)
  Dim a(2)
  a(n) = 1
End Sub
'> start
'! Subscript out of range (line 9)
