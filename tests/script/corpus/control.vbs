' Control flow: If, Select Case, the loops, Exit, With.
Sub Main
  Dim i, s, x
  For i = 1 To 10 Step 3: s = s & i & ",": Next
  MsgBox s & i
  '> 1,4,7,10,13
  s = ""
  For i = 5 To 1 Step -2
    s = s & i
  Next
  MsgBox s
  '> 531
  s = ""
  For i = 1 To 0: s = "ran": Next
  MsgBox "[" & s & "]"
  '> []
  s = ""
  For i = 0.5 To 2 Step 0.5: s = s & i & " ": Next
  MsgBox s
  '> 0.5 1 1.5 2 
  s = ""
  For i = 1 To 10
    If i = 4 Then Exit For
    s = s & i
  Next
  MsgBox s & " " & i
  '> 123 4
  i = 0
  Do
    i = i + 1
    If i = 5 Then Exit Do
  Loop
  MsgBox i
  '> 5
  i = 0: Do While i < 3: i = i + 1: Loop: MsgBox i
  '> 3
  i = 0: Do Until i >= 4: i = i + 1: Loop: MsgBox i
  '> 4
  i = 10: Do: i = i + 1: Loop While i < 5: MsgBox i
  '> 11
  i = 0: Do: i = i + 2: Loop Until i > 5: MsgBox i
  '> 6
  i = 0: While i < 7: i = i + 1: Wend: MsgBox i
  '> 7
  For Each x In Array("a", "b", "c"): s = s & x: Next
  MsgBox Right(s, 3)
  '> abc
  If 1 > 2 Then MsgBox "no" Else MsgBox "one-line else"
  '> one-line else
  If True Then MsgBox "a": MsgBox "b"
  '> a
  '> b
  x = 15
  If x < 10 Then
    MsgBox "small"
  ElseIf x < 20 Then
    MsgBox "medium"
  Else
    MsgBox "large"
  End If
  '> medium
  If Null Then MsgBox "null is true" Else MsgBox "null is false"
  '> null is false
  For Each x In Array(1, 5, 12, "b", 30, 99)
    Select Case x
      Case 1, 2, 3
        s = "low"
      Case "a", "b"
        s = "letter"
      Case 4, 5, 6
        s = "mid"
      Case 99
        s = "huge"
      Case Else
        s = "other"
    End Select
    MsgBox x & ":" & s
  Next
  '> 1:low
  '> 5:mid
  '> 12:other
  '> b:letter
  '> 30:other
  '> 99:huge
  Dim t
  Set t = New Box
  With t
    .Value = 3
    .Value = .Value * 2
    MsgBox .Value
  End With
  '> 6
  s = ""
  For i = 1 To 3
    For x = 1 To 3
      If x = 2 Then Exit For
      s = s & i & x & " "
    Next
  Next
  MsgBox s
  '> 11 21 31 
End Sub
Class Box
  Public Value
End Class
