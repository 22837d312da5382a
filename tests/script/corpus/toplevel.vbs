' Without Sub Main the top-level code is the script.
Dim total, i
For i = 1 To 4
  total = total + i
Next
MsgBox "total " & total
'> total 10
