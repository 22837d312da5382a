' The limits of a run, made small here: texts, arrays, and the memory the
' whole run may take, however it is spread over values.
'vbsrun --max-string 2000000 --max-array 1000000 --memory 80000000
On Error Resume Next
Dim a, b, c
ReDim a(999999)
ReDim b(999999)
MsgBox "two arrays: " & Err.Number
'> two arrays: 0
ReDim c(999999)
MsgBox "a third: " & Err.Number & " " & Err.Description
'> a third: 7 Out of memory
Err.Clear
b = Empty
ReDim c(999999)
MsgBox "once one is gone: " & Err.Number
'> once one is gone: 0
a = Empty : c = Empty
ReDim a(1000000)
MsgBox "past the elements limit: " & Err.Number
'> past the elements limit: 7
Err.Clear
x = Split(String(1500000, ","), ",")
MsgBox "Split into too many parts: " & Err.Number & " " & IsEmpty(x)
'> Split into too many parts: 7 True
Err.Clear
x = Split(String(999999, ","), ",")
MsgBox "Split within the limit: " & UBound(x)
'> Split within the limit: 999999
x = Empty
x = Space(2000001)
MsgBox "Space: " & Err.Number & " " & Err.Description
'> Space: 14 Out of string space
Err.Clear
ReDim a(999)
x = Join(a, String(2100, "-"))
MsgBox "Join: " & Err.Number
'> Join: 14
Err.Clear
x = Replace(String(1000, "a"), "a", String(2001, "b"))
MsgBox "Replace: " & Err.Number
'> Replace: 14
Err.Clear
s = "ab"
Do While Err.Number = 0
  s = s & s
Loop
MsgBox "doubling: " & Err.Number & " " & Len(s)
'> doubling: 14 1048576
