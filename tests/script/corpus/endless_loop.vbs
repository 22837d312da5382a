' The time-out stops a loop that never ends.
'timeout 300
Sub Main
  MsgBox "looping"
  Do: Loop
End Sub
'> looping
'! Script timed out
