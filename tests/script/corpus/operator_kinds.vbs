' The kinds and errors arithmetic, comparison and logic give, on operands
' that lie in variables, in literals and in both, inside procedures (where
' variables are read in place) and at the top level.
' At the top level, where variables are globals (this runs before Main).
Dim gi, gs
gi = 32767
gs = ""
For gi = 32766 To 32767
  gs = gs & TypeName(gi + 1) & " "
Next
MsgBox gs & (gi = 32768) & " " & TypeName(gi)
'> Integer Long True Long

Class Box
  Public Items
  Public Default Property Get Value
    Value = Measure(Items)
  End Property
End Class

Function Measure(x)
  Measure = Len(x) * 10
End Function

Sub SetTo(v, n)
  v = n
End Sub

Function Count3(a, b, c)
  Count3 = 3
End Function

Function Shout(t)
  MsgBox "arg " & t
  Shout = t
End Function

Sub Main
  Dim i, l, d, s, t, b, n, r
  i = 32767: l = 2147483647: d = 1.5
  r = i + 1: MsgBox TypeName(r) & " " & r
  '> Long 32768
  r = i * i: MsgBox TypeName(r) & " " & r
  '> Long 1073676289
  r = l + 1: MsgBox TypeName(r) & " " & r
  '> Double 2147483648
  r = -l - 2: MsgBox TypeName(r) & " " & r
  '> Double -2147483649
  r = l * l: MsgBox TypeName(r)
  '> Double
  r = i - i: MsgBox TypeName(r) & " " & r
  '> Integer 0
  r = d + i: MsgBox TypeName(r) & " " & r
  '> Double 32768.5
  r = i / 2: MsgBox TypeName(r) & " " & r
  '> Double 16383.5
  r = i \ 2: MsgBox TypeName(r) & " " & r
  '> Integer 16383
  r = l Mod 10: MsgBox TypeName(r) & " " & r
  '> Long 7
  r = 7 Mod -3: MsgBox r & " " & (-7 Mod 3) & " " & (-7 \ 2)
  '> 1 -1 -3
  r = d Mod 1: MsgBox TypeName(r) & " " & r
  '> Long 0
  r = CByte(200) + CByte(100): MsgBox TypeName(r) & " " & r
  '> Integer 300
  MsgBox (i < l) & " " & (d > 1) & " " & (d = 1.5) & " " & (1 <> 1.0) & " " & (i >= 32767) & " " & (d <= i)
  '> True True True False True True
  MsgBox (Empty = 0) & " " & ("10" > 9) & " " & IsNull(Null < 1) & " " & IsNull(d + Null)
  '> True True True True
  b = True
  MsgBox (b And False) & " " & (b Or False) & " " & (b Xor b) & " " & (b Eqv False) & " " & (False Imp b)
  '> False True False False True
  MsgBox TypeName(i And 1) & " " & (6 And 3) & " " & (6 Or 3) & " " & TypeName(l And 1)
  '> Integer 2 7 Long
  s = "ab": t = "cd"
  MsgBox s & t & " " & TypeName(s & 1) & " " & (s + t) & " " & (s < t)
  '> abcd String abcd True

  On Error Resume Next
  r = 0
  r = i \ 0: MsgBox Err.Number: Err.Clear
  '> 11
  r = i Mod 0: MsgBox Err.Number: Err.Clear
  '> 11
  r = 0 / 0: MsgBox Err.Number: Err.Clear
  '> 6
  r = d / 0: MsgBox Err.Number: Err.Clear
  '> 11
  r = 1.7E+308 * 10: MsgBox Err.Number: Err.Clear
  '> 6
  r = s * 2: MsgBox Err.Number: Err.Clear
  '> 13
  If s Then MsgBox "ran into the block"
  MsgBox Err.Number: Err.Clear
  '> ran into the block
  '> 13
  If Null Then MsgBox "null is true" Else MsgBox "null is false"
  '> null is false
  If "True" Then MsgBox "text true"
  '> text true
  n = Count3(Shout(1), Shout(2))
  MsgBox Err.Number & " " & IsEmpty(n): Err.Clear
  '> arg 1
  '> arg 2
  '> 450 True
  On Error GoTo 0

  ' ByRef: a variable is passed itself, a bracketed one as a copy.
  n = 1
  SetTo n, 5
  SetTo (n), 9
  Call SetTo((n), 9)
  MsgBox n
  '> 5
  ' A built-in call whose argument reaches the same call again through a
  ' default member.
  Dim o, inner
  Set inner = New Box: inner.Items = "xyz"
  Set o = New Box: Set o.Items = inner
  MsgBox Measure("abcd") & " " & o & " " & Measure(inner)
  '> 40 20 20
End Sub
