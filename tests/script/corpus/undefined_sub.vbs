Sub Main
  MsgBox "a"
  NoSuchSub 1, 2
End Sub
'> a
'! Type mismatch: 'NoSuchSub' (line 3)
