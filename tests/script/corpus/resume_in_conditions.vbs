' Under On Error Resume Next an error in a block statement's own expression
' goes on with the next statement: the first one inside the block (a Select
' Case whose selector fails runs none of its cases).
Function Boom()
  Boom = 1 / 0
End Function

Sub Main
  On Error Resume Next
  If Boom() Then
    MsgBox "If: into Then " & Err.Number
  Else
    MsgBox "If: not the Else"
  End If
  '> If: into Then 11
  Err.Clear
  If False Then
    MsgBox "not this"
  ElseIf Boom() Then
    MsgBox "ElseIf: into its block " & Err.Number
  Else
    MsgBox "not the Else"
  End If
  '> ElseIf: into its block 11
  Err.Clear
  If Boom() Then MsgBox "one-line If: into Then" Else MsgBox "not the Else"
  '> one-line If: into Then
  Dim n: n = 0
  Do While Boom() = 1
    n = n + 1
    If n = 3 Then Exit Do
  Loop
  MsgBox "Do While went round " & n
  '> Do While went round 3
  n = 0
  Do
    n = n + 1
  Loop Until Boom() = 1
  MsgBox "Loop Until ends the loop after " & n
  '> Loop Until ends the loop after 1
  Err.Clear
  Select Case Boom()
    Case 1
      MsgBox "not the first Case"
    Case Else
      MsgBox "not the Else"
  End Select
  MsgBox "Select: no Case runs " & Err.Number
  '> Select: no Case runs 11
  Err.Clear
  Select Case 2
    Case 1
      MsgBox "not this"
    Case Boom()
      MsgBox "Select: the Case whose value failed"
    Case 2
      MsgBox "not reached"
  End Select
  '> Select: the Case whose value failed
  Dim i
  For i = 1 To Boom()
    MsgBox "For: the body once " & Err.Number
  Next
  '> For: the body once 11
  Err.Clear
  For Each i In 5
    MsgBox "For Each: the body once " & Err.Number
  Next
  '> For Each: the body once 451
  MsgBox "done"
  '> done
End Sub
