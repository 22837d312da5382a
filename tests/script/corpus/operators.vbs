' Operators and their precedence; comparisons with the Empty, Null and
' number-against-text rules.
Sub Main
  MsgBox 2 + 3 * 4 & " " & (2 + 3) * 4 & " " & 2 ^ 3 ^ 2 & " " & -2 ^ 2 & " " & 2 ^ -1
  '> 14 20 64 4 0.5
  MsgBox 7 / 2 & " " & 7 \ 2 & " " & -7 \ 2 & " " & 7 Mod 3 & " " & -7 Mod 3 & " " & 7.6 \ 2 & " " & 5.5 Mod 2
  '> 3.5 3 -3 1 -1 4 0
  MsgBox "a" & 1 & Null & True
  '> a1True
  MsgBox (1 < 2) & (2 <= 2) & (3 > 4) & (3 >= 4) & (1 = 1) & (1 <> 1)
  '> TrueTrueFalseFalseTrueFalse
  MsgBox ("a" < "b") & ("B" < "a") & ("abc" = "ABC") & ("" < "a")
  '> TrueTrueFalseTrue
  MsgBox (True And False) & (True Or False) & (True Xor True) & (Not True) & (True Eqv False) & (False Imp False)
  '> FalseTrueFalseFalseFalseTrue
  MsgBox (12 And 10) & " " & (12 Or 3) & " " & (12 Xor 10) & " " & (Not 0) & " " & (Not 5)
  '> 8 15 6 -1 -6
  MsgBox Not 1 = 2
  '> True
  MsgBox IsNull(Null And True) & IsNull(Null Or False) & (Null And False) & (Null Or True)
  '> TrueTrueFalseTrue
  MsgBox IsNull(Null = Null) & IsNull(1 + Null) & IsNull(Null & Null) & IsNull(Not Null)
  '> TrueTrueTrueTrue
  Dim n, s
  n = 1: s = "1"
  MsgBox (n = s) & (n < s) & (n = "1") & (1 = s) & ("2" > n)
  '> FalseTrueTrueTrueTrue
  Dim e
  MsgBox (e = 0) & (e = "") & (e < 1) & (Empty = Empty)
  '> TrueTrueTrueTrue
  Dim o1, o2
  Set o1 = New Thing: Set o2 = o1
  MsgBox (o1 Is o2) & (o1 Is New Thing) & (Nothing Is Nothing)
  '> TrueFalseTrue
  MsgBox 10 - 2 - 3 & " " & 100 / 10 / 5 & " " & 2 * 3 Mod 4 & " " & 1 + 2 & 3
  '> 5 2 2 33
End Sub
Class Thing
End Class
