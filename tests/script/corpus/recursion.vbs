' Endless recursion is a script error, not a crash.
Function Down(n)
  Down = Down(n + 1)
End Function
Sub Main
  Down 1
End Sub
'! Out of stack space (line 3)
