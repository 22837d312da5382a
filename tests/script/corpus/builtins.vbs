' Built-in functions for text, numbers and the engine.
Sub Main
  MsgBox Len("hello") & " " & Left("hello", 2) & " " & Right("hello", 3) & " " & Mid("hello", 2, 2) & " " & Mid("hello", 3)
  '> 5 he llo el llo
  MsgBox InStr("hello", "l") & InStr(4, "hello", "l") & InStr("hello", "z") & InStr(1, "HeLLo", "ll", vbTextCompare) & InStr("abc", "")
  '> 34031
  MsgBox InStrRev("hello", "l") & InStrRev("hello", "l", 3) & InStrRev("a.b.c", ".")
  '> 434
  MsgBox Replace("a-b-c", "-", "+") & " " & Replace("aXbxc", "x", "_", 1, -1, 1) & " " & Replace("abcabc", "b", "", 3) & " " & Replace("aaa", "a", "b", 1, 2)
  '> a+b+c a_b_c cac bba
  MsgBox "[" & Trim("  x  ") & "][" & LTrim("  x ") & "][" & RTrim(" x  ") & "]" & UCase("aB") & LCase("aB")
  '> [x][x ][ x]ABab
  MsgBox "[" & Space(3) & "]" & String(3, "ab") & String(2, 65) & StrReverse("abc")
  '> [   ]aaaAAcba
  MsgBox StrComp("a", "b") & StrComp("b", "a") & StrComp("A", "a") & StrComp("A", "a", 1)
  '> -11-10
  MsgBox Join(Split("a b  c"), "|") & " " & Join(Split("a,b", ""), "|")
  '> a|b||c a,b
  MsgBox Asc("A") & " " & AscW("€") & " " & Asc("€") & " " & Chr(65) & Chr(128) & " " & ChrW(8364)
  '> 65 8364 128 A€ €
  MsgBox Hex(255) & " " & Hex(-1) & " " & Hex(65536) & " " & Oct(8) & " " & Hex(-32769)
  '> FF FFFF 10000 10 FFFF7FFF
  MsgBox Abs(-3) & " " & Abs(-2.5) & " " & Int(-2.5) & " " & Fix(-2.5) & " " & Int(2.7) & " " & Sgn(-7) & Sgn(0) & Sgn(3)
  '> 3 2.5 -3 -2 2 -101
  MsgBox Round(2.5) & " " & Round(3.5) & " " & Round(1.2345, 2) & " " & Round(-1.5) & " " & Sqr(16) & " " & Exp(0) & " " & Log(1)
  '> 2 4 1.23 -2 4 1 0
  MsgBox Round(Sin(0), 5) & " " & Round(Cos(0), 5) & " " & Round(Atn(1) * 4, 5) & " " & Round(Tan(0), 5)
  '> 0 1 3.14159 0
  MsgBox FormatNumber(1234.5678) & " " & FormatNumber(1234.5, 0) & " " & FormatNumber(0.5, 1, 0) & " " & FormatNumber(-3, 2, , -1) & " " & FormatNumber(1234, 2, , , 0)
  '> 1,234.57 1,235 .5 (3.00) 1234.00
  MsgBox FormatCurrency(1234.5) & " " & FormatPercent(0.256)
  '> $1,234.50 25.60%
  MsgBox RGB(255, 0, 0) & " " & RGB(0, 255, 0) & " " & RGB(1, 2, 3) & " " & RGB(300, 0, 0)
  '> 255 65280 197121 255
  MsgBox vbCrLf = Chr(13) & Chr(10)
  '> True
  MsgBox Len(vbTab) & vbYesNo & vbYes & vbNo & vbCritical & vbTextCompare
  '> 1467161
  Randomize 1
  Dim r, i, ok
  ok = True
  For i = 1 To 100
    r = Rnd
    If r < 0 Or r >= 1 Then ok = False
  Next
  MsgBox ok & " " & TypeName(r) & " " & (Rnd(0) = r)
  '> True Single True
  MsgBox ScriptEngine & " " & TypeName(Timer)
  '> VBScript Single
End Sub
