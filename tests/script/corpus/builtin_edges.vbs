' Edge cases of InStr, Rnd and ReDim.
' InStr from past the end finds nothing, even an empty text.
MsgBox InStr(20, "abcdef", "", 0) & " " & InStr(6, "abcdef", "", 0) & " " & InStr(1, "", "")
'> 0 6 0
' Rnd(0) repeats the last number; before any it is the generator's seed.
MsgBox Rnd(0)
'> 0.01953125
On Error Resume Next
ReDim a("abc")
MsgBox "ReDim of a text: " & Err.Number
'> ReDim of a text: 13
