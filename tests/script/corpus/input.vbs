' InputBox answers come from standard input; the end of input is Cancel.
'< first answer
'< 42
Sub Main
  Dim a, b, c
  a = InputBox("Name?")
  b = InputBox("Number?", "Title", "7")
  c = InputBox("More?")
  MsgBox a & "|" & (b + 1) & "|" & IsEmpty(c)
  If MsgBox("Continue?", vbYesNo) = vbYes Then MsgBox "yes"
End Sub
'> first answer|43|True
'> Continue?
'> yes
