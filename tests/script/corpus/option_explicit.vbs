Option Explicit
Dim declared
Sub Main
  declared = 1
  MsgBox declared
  undeclared = 2
End Sub
'> 1
'! Variable is undefined: 'undeclared' (line 6)
