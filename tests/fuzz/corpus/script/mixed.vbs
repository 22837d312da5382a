Dim a(3), s
On Error Resume Next
For i = 0 To 3 : a(i) = i * 2 : Next
s = Join(a, ",") & Mid("abcdef", 2, 3)
If InStr(s, "4") > 0 Then s = UCase(s) Else s = LCase(s)
Select Case Len(s)
  Case 1, 2 : s = ""
  Case Else : s = Replace(s, ",", ";")
End Select
Function F(x) : F = x & CStr(DateAdd("d", 1, #1/2/2003#)) : End Function
s = F(s) : x = 1 / 0 : Err.Clear
