' Regular expressions: the RegExp object's properties, Test, Execute with its
' Matches, Match and SubMatches collections, and Replace with its references.
Sub Main
  Dim re, ms, m, s, item
  Set re = New RegExp
  MsgBox TypeName(re) & " [" & re.Pattern & "] " & re.IgnoreCase & " " & re.Global & " " & re.Multiline
  '> IRegExp2 [] False False False

  re.Pattern = "(\w+)@(\w+)\.com"
  MsgBox re.Test("write to ann@example.com") & " " & re.Test("nobody")
  '> True False

  ' Without Global, Execute finds the first match only.
  Set ms = re.Execute("ann@example.com, bob@test.com")
  MsgBox TypeName(ms) & " " & ms.Count & " " & ms(0).Value
  '> IMatchCollection2 1 ann@example.com

  re.Global = True
  Set ms = re.Execute("ann@example.com, bob@test.com")
  MsgBox ms.Count
  '> 2
  For Each m In ms
    MsgBox m.FirstIndex & " " & m.Length & " " & m & " " & m.SubMatches.Count & " " & m.SubMatches(0) & "/" & m.SubMatches(1)
  Next
  '> 0 15 ann@example.com 2 ann/example
  '> 17 12 bob@test.com 2 bob/test
  Set m = ms.Item(1)
  s = ""
  For Each item In m.SubMatches
    s = s & "<" & item & ">"
  Next
  MsgBox TypeName(m) & " " & TypeName(m.SubMatches) & " " & m.SubMatches.Item(1) & " " & s
  '> IMatch2 ISubMatches test <bob><test>
  MsgBox re.Execute("none here").Count
  '> 0

  ' A group that takes no part in the match is Empty.
  re.Pattern = "(a)|(b)"
  Set m = re.Execute("b")(0)
  MsgBox IsEmpty(m.SubMatches(0)) & " " & m.SubMatches(1)
  '> True b

  ' Replace: $1 and on are the groups, $& the match, $` and $' the text
  ' before and after it, $$ a dollar; other dollars stay as they are.
  re.Pattern = "(\w+)@(\w+)\.com"
  MsgBox re.Replace("ann@example.com, bob@test.com", "$2:$1")
  '> example:ann, test:bob
  MsgBox re.Replace("to ann@a.com", "[$&]")
  '> to [ann@a.com]
  re.Global = False
  MsgBox re.Replace("x ann@a.com bob@b.com", "$$1 $3 $0 $")
  '> x $1 $3 $0 $ bob@b.com
  MsgBox re.Replace("x ann@a.com y", "<$`|$'>")
  '> x <x | y> y
  re.Pattern = "(a)"
  MsgBox re.Replace("a", "$10") & " " & re.Replace("a", "$01") & " " & re.Replace("b", "$1")
  '> a0 a b

  ' Every position is tried once, also after an empty match.
  re.Global = True
  re.Pattern = "a*"
  MsgBox re.Replace("baaac", "-") & " " & re.Execute("baaac").Count
  '> -b--c- 4
  re.Pattern = "x*?"
  MsgBox re.Replace("ab", "-")
  '> -a-b-

  re.Pattern = "abc"
  re.IgnoreCase = True
  MsgBox re.Test("xABCx") & " " & re.Replace("Abc aBC", "d")
  '> True d d
  re.IgnoreCase = 0
  MsgBox re.Test("xABCx")
  '> False

  ' Multiline: ^ and $ at every line feed; otherwise only at the ends.
  re.Pattern = "^\w+$"
  s = "one" & vbLf & "two" & vbCrLf & "three"
  MsgBox re.Execute(s).Count
  '> 0
  re.Multiline = True
  Set ms = re.Execute(s)
  MsgBox ms.Count & " " & ms(0) & " " & ms(1) & " " & ms(1).FirstIndex
  '> 2 one three 9
End Sub
