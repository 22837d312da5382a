' A malformed pattern is reported when the RegExp is used, with the number
' that tells what is wrong in it.
Function Check(pattern)
  Dim re
  Set re = New RegExp
  re.Pattern = pattern    ' setting it is no error
  On Error Resume Next
  re.Test "x"
  Check = Err.Number & " " & Err.Description
End Function

Sub Main
  Dim cases, c
  cases = Array("(a", "a(b(c)", "[a", "[a\", "*a", "a|+", "a**", "a*+", "a{2}{3}", "^*", _
                "(?<=a)b", "(?<n>a)", "(?i)a", "[z-a]", "a)", "a\", "a{3,1}", "a{99999}")
  For Each c In cases
    MsgBox c & " -> " & Check(c)
  Next
  '> (a -> 5020 Expected ')' in regular expression
  '> a(b(c) -> 5020 Expected ')' in regular expression
  '> [a -> 5019 Expected ']' in regular expression
  '> [a\ -> 5019 Expected ']' in regular expression
  '> *a -> 5018 Unexpected quantifier
  '> a|+ -> 5018 Unexpected quantifier
  '> a** -> 5018 Unexpected quantifier
  '> a*+ -> 5018 Unexpected quantifier
  '> a{2}{3} -> 5018 Unexpected quantifier
  '> ^* -> 5018 Unexpected quantifier
  '> (?<=a)b -> 5018 Unexpected quantifier
  '> (?<n>a) -> 5018 Unexpected quantifier
  '> (?i)a -> 5018 Unexpected quantifier
  '> [z-a] -> 5021 Invalid range in character set
  '> a) -> 5017 Syntax error in regular expression
  '> a\ -> 5017 Syntax error in regular expression
  '> a{3,1} -> 5017 Syntax error in regular expression
  '> a{99999} -> 5017 Syntax error in regular expression

  ' Every use reports it again, and a mended pattern works.
  Dim re
  Set re = New RegExp
  re.Pattern = "[b"
  On Error Resume Next
  re.Execute "b"
  MsgBox Err.Number
  '> 5019
  Err.Clear
  re.Replace "b", "c"
  MsgBox Err.Number
  '> 5019
  On Error GoTo 0
  re.Pattern = "[b]"
  MsgBox re.Replace("abc", "B")
  '> aBc
  re.Pattern = "a{"
  MsgBox re.Replace("a{", "ok")
  '> ok
  re.Pattern = "(x"
  re.Test "x"
End Sub
'! Expected ')' in regular expression (line 58)
