' The regular-expression dialect: each pattern is applied to a text and the
' matches are listed as position:length.
Function Found(pattern, text, multi)
  Dim re, m, s
  Set re = New RegExp
  re.Pattern = pattern
  re.Global = True
  re.Multiline = multi
  For Each m In re.Execute(text)
    s = s & " " & m.FirstIndex & ":" & m.Length
  Next
  Found = "[" & Mid(s, 2) & "]"
End Function

Sub Main
  Dim lf, cases, i
  lf = vbLf
  cases = Array( _
    "dot stops at a line feed only", Found("a.c", "a" & lf & "c a" & vbCr & "c", False), _
    "\v is the vertical tab", Found("\v", lf & Chr(11), False), _
    "\A and \z are letters", Found("\A\z", "xAz", False), _
    "\x and \u codes", Found("\x41\u0042", "zAB", False), _
    "incomplete \x is a letter", Found("\x4", "x4", False), _
    "\c is a control character", Found("\cJ", "a" & lf, False), _
    "\0 is the null character", Found("\0", "a" & Chr(0), False), _
    "back reference", Found("(a)\1", "aaa", False), _
    "reference before its group", Found("\1(a)", "a", False), _
    "reference to a group not taken", Found("(a)|\1b", "b", False), _
    "\11 without eleven groups is octal", Found("(a)\11", "a" & vbTab, False), _
    "\8 is the digit", Found("\8", "18", False), _
    "[] matches nothing", Found("a[]", "a", False), _
    "[^] matches anything", Found("a[^]b", "a" & lf & "b", False), _
    "[ inside a class", Found("[[:a]+", "b:[a]", False), _
    "\b in a class is a backspace", Found("[\b]", "a" & Chr(8), False), _
    "dash after a class escape", Found("[\d-z]+", "a-z5", False), _
    "\w is ASCII", Found("\w+", "é1_", False), _
    "\s is white space", Found("\s+", "a " & vbTab & vbCr & lf & "b", False), _
    "brace without a count", Found("a{,2}", "a{,2}", False), _
    "closing brackets alone", Found("]}", "]}", False), _
    "counted", Found("a{2,3}", "aaaaaaa", False), _
    "lazy", Found("a+?", "aa", False), _
    "look-ahead", Found("a(?=b)", "acab", False), _
    "negative look-ahead", Found("a(?!b)", "abac", False), _
    "$ at the very end only", Found("c$", "abc" & lf, False), _
    "^ at the start only", Found("^b", "a" & lf & "b", False), _
    "^ after every line feed", Found("^", "a" & lf, True), _
    "$ before every line feed", Found("$", "a" & lf, True), _
    "a line feed ends a line, a carriage return does not", Found("^b", "a" & vbCr & "b" & lf & "b", True))
  For i = 0 To UBound(cases) Step 2
    MsgBox cases(i) & ": " & cases(i + 1)
  Next
  '> dot stops at a line feed only: [4:3]
  '> \v is the vertical tab: [1:1]
  '> \A and \z are letters: [1:2]
  '> \x and \u codes: [1:2]
  '> incomplete \x is a letter: [0:2]
  '> \c is a control character: [1:1]
  '> \0 is the null character: [1:1]
  '> back reference: [0:2]
  '> reference before its group: [0:1]
  '> reference to a group not taken: [0:1]
  '> \11 without eleven groups is octal: [0:2]
  '> \8 is the digit: [1:1]
  '> [] matches nothing: []
  '> [^] matches anything: [0:3]
  '> [ inside a class: [1:3]
  '> \b in a class is a backspace: [1:1]
  '> dash after a class escape: [1:3]
  '> \w is ASCII: [1:2]
  '> \s is white space: [1:4]
  '> brace without a count: [0:5]
  '> closing brackets alone: [0:2]
  '> counted: [0:3 3:3]
  '> lazy: [0:1 1:1]
  '> look-ahead: [2:1]
  '> negative look-ahead: [2:1]
  '> $ at the very end only: []
  '> ^ at the start only: []
  '> ^ after every line feed: [0:0 2:0]
  '> $ before every line feed: [1:0 2:0]
  '> a line feed ends a line, a carriage return does not: [4:1]
End Sub
