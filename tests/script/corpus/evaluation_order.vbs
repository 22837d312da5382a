' Operands and arguments are read left to right: a variable on the left is
' read before a call on the right changes it through a ByRef parameter.
Function Bump(v)
  v = v + 10
  Bump = 1
End Function

Function Grow(t)
  t = t & "xyz"
  Grow = 2
End Function

Sub Main
  Dim x, s, r
  x = 1
  r = x + Bump(x)
  MsgBox r & " " & x
  '> 2 11
  x = 1
  r = Bump(x) + x
  MsgBox r & " " & x
  '> 12 11
  s = "ab"
  MsgBox Mid(s, Grow(s)) & " " & Len(s) & " " & Replace(s, "x", Grow(s)) & " " & s
  '> b 5 ab2yz abxyzxyz
  x = 5
  MsgBox (x * 2) & " " & (x - Bump(x)) & " " & x & " " & InStr(s, "z") & " " & Chr(65 + x Mod 26)
  '> 10 4 15 5 P
End Sub
