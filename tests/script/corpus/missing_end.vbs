Sub Main
  For i = 1 To 3
    MsgBox i
End Sub
'! Expected 'Next' (line 4)
