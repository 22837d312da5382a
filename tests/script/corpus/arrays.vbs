' Arrays: fixed and dynamic, ReDim Preserve, several dimensions, copies on
' assignment, Erase, bounds.
Sub Main
  Dim a(2), b, m(1, 2), d()
  a(0) = "x": a(2) = "z"
  MsgBox LBound(a) & UBound(a) & " [" & a(1) & "] " & Join(a, "-")
  '> 02 [] x--z
  b = a
  b(0) = "changed"
  MsgBox a(0) & " " & b(0)
  '> x changed
  ReDim d(1)
  d(0) = 1: d(1) = 2
  ReDim Preserve d(3)
  d(3) = 4
  MsgBox UBound(d) & " " & d(0) & d(1) & "[" & d(2) & "]" & d(3)
  '> 3 12[]4
  ReDim Preserve d(0)
  MsgBox UBound(d) & d(0)
  '> 01
  ReDim d(2)
  MsgBox "[" & d(0) & "]" & UBound(d)
  '> []2
  m(1, 2) = "corner"
  m(0, 0) = "origin"
  MsgBox UBound(m, 1) & UBound(m, 2) & " " & m(1, 2) & " " & m(0, 0)
  '> 12 corner origin
  Dim g()
  ReDim g(1, 1)
  g(1, 1) = "keep"
  ReDim Preserve g(1, 3)
  g(0, 3) = "new"
  MsgBox g(1, 1) & " " & g(0, 3) & " " & UBound(g, 2)
  '> keep new 3
  Dim count, item
  For Each item In m
    If Not IsEmpty(item) Then count = count + 1
  Next
  MsgBox count
  '> 2
  Dim words
  words = Split("one two three")
  MsgBox UBound(words) & " " & words(2) & " " & UBound(Split("")) & " " & UBound(Split("a,b,,c", ",", 2))
  '> 2 three -1 1
  Dim nested
  nested = Array(Array(1, 2), Array(3, 4))
  MsgBox nested(1)(0) & " " & UBound(nested(0))
  '> 3 1
  Erase a
  MsgBox UBound(a) & "[" & a(0) & "]"
  '> 2[]
  MsgBox IsArray(d) & IsArray("d") & " " & Join(Filter(Array("apple", "banana", "cherry"), "an"), ",")
  '> TrueFalse banana
  Dim r
  r = Array(3, 1, 2)
  MsgBox Join(SortCopy(r), "") & Join(r, "")
  '> 123312
End Sub

Function SortCopy(ByVal list)
  Dim i, j, t
  For i = 0 To UBound(list) - 1
    For j = i + 1 To UBound(list)
      If list(j) < list(i) Then t = list(i): list(i) = list(j): list(j) = t
    Next
  Next
  SortCopy = list
End Function
