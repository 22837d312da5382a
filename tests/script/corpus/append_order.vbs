' "s = s & x" reads s before x is evaluated, also where the text grows in
' place: a call or an object's default member on the right that changes s
' does not change what the left side read.
Class Sneaky
  Public Default Property Get Value
    g = g & "!"
    s2 = "changed"
    Value = "v"
  End Property
End Class

Function Grow(t)
  t = t & "xyz"
  Grow = 2
End Function

Dim g, o, s2
Set o = New Sneaky
g = "ab"
g = g & Grow(g)
MsgBox g
'> ab2
g = "ab"
g = g & o
MsgBox g
'> abv
g = "ab"
g = g & UCase(o)
MsgBox g
'> abV
g = "ab"
g = g & Chr(67) & "d"
g = g & Chr(101)
MsgBox g
'> abCde

Sub Main
  Dim s, t, i
  s = "ab"
  s = s & Grow(s)
  MsgBox s
  '> ab2
  s = "ab"
  s = s & (s & "x")
  MsgBox s
  '> ababx
  s2 = "ab"
  s2 = s2 & LCase(o)
  MsgBox s2
  '> abv
  t = o
  s = ""
  For i = 1 To 3
    s = s & Chr(64 + i)
  Next
  s = s & Eval("Grow(s)")
  MsgBox s & " " & t
  '> ABC2 v
End Sub
