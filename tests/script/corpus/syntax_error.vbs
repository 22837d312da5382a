' A syntax error is reported with its line before anything runs.
MsgBox "never shown"
Sub Main
  x = (1 + 2
End Sub
'! Expected ')' (line 4)
