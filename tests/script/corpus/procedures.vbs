' Procedures: ByRef and ByVal, functions, recursion, Exit, Call, implicit
' variables, globals seen from procedures, Execute, ExecuteGlobal and Eval.
Dim counter
counter = 10
Public shared
Private Const Greeting = "hello"
shared = Greeting & " all"

Sub AddOne(n)
  n = n + 1
End Sub

Sub AddOneByVal(ByVal n)
  n = n + 1
End Sub

Function Twice(x)
  Twice = x * 2
End Function

Function Fib(n)
  If n < 2 Then
    Fib = n
    Exit Function
  End If
  Fib = Fib(n - 1) + Fib(n - 2)
End Function

Function Accumulate(items)
  Dim item
  For Each item In items
    Accumulate = Accumulate & item
  Next
End Function

Sub Bump()
  counter = counter + 1
End Sub

Sub EarlyExit(s)
  s = "before"
  Exit Sub
  s = "after"
End Sub

Function Swap(a, b)
  Dim t
  t = a: a = b: b = t
End Function

Sub Main
  Dim v, w, arr(2)
  v = 1
  AddOne v
  MsgBox v
  '> 2
  AddOneByVal v
  MsgBox v
  '> 2
  AddOne (v)
  MsgBox v
  '> 2
  Call AddOne(v)
  MsgBox v
  '> 3
  arr(1) = 5
  AddOne arr(1)
  MsgBox arr(1)
  '> 6
  MsgBox Twice(21) & " " & Fib(15) & " " & Accumulate(Array("x", "y", "z"))
  '> 42 610 xyz
  Bump: Bump
  MsgBox counter
  '> 12
  EarlyExit w
  MsgBox w
  '> before
  v = "L": w = "R"
  Swap v, w
  MsgBox v & w
  '> RL
  implicitLocal = 5
  MsgBox implicitLocal + 1
  '> 6
  Execute "v = 40 + 2"
  MsgBox v
  '> 42
  ExecuteGlobal "Function Made(x) : Made = x & ""!"" : End Function"
  MsgBox Made("new")
  '> new!
  MsgBox Eval("v * 2") & " " & Eval("Twice(4) = 8")
  '> 84 True
  MsgBox shared
  '> hello all
End Sub
