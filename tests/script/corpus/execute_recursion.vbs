' Text run by Execute, ExecuteGlobal and Eval that runs itself again stops
' with "Out of stack space", as recursion through a Sub does.
On Error Resume Next
s = "ExecuteGlobal s"
ExecuteGlobal s
MsgBox "ExecuteGlobal: " & Err.Number & " " & Err.Description
'> ExecuteGlobal: 28 Out of stack space
Err.Clear
e = "Eval(e)"
x = Eval(e)
MsgBox "Eval: " & Err.Number
'> Eval: 28
On Error GoTo 0

Sub Main
  t = "Execute t"
  Execute t
End Sub
'! Out of stack space (line 17)
