' Statement forms written on one line, procedures in blocks and twice,
' members of bracketed expressions, Property and Stop as plain words,
' constants in branches not taken, Me outside a class.
Option Explicit
Class Box
  Public p
  Private Sub Class_Initialize()
    p = "fresh"
  End Sub
  Public Sub Show(x)
    MsgBox "show " & x
  End Sub
  Public Function Self()
    Set Self = Me
  End Function
  Public Property Get Property(i)
    Property = "item " & i
  End Property
End Class

Function Twice(x) : Twice = x * 2 End Function
Sub Say(s) : MsgBox s End Sub

Dim n
For n = 1 To 3
  Select Case n
    Case 1 MsgBox "case one"
    Case 2, 3 MsgBox "case " & n : MsgBox "same line"
  End Select
Next
'> case one
'> case 2
'> same line
'> case 3
'> same line

Say Twice(4)
'> 8
If n = 4 Then MsgBox "single if" End If
'> single if
If n = 5 Then MsgBox "no" Else MsgBox "single else" End If
'> single else
If n = 4 Then
  MsgBox "block if" End If
'> block if

If True Then
  Function Inside()
    Inside = "defined in an If"
  End Function
End If
MsgBox Inside()
'> defined in an If
For n = 1 To 1
  Sub InLoop()
    MsgBox "defined in a loop"
  End Sub
  Exit For
Next
InLoop
'> defined in a loop

Function Which()
  Which = "first"
End Function
MsgBox Which()
'> second
Function Which()
  Which = "second"
End Function

Dim s : s = "x"
MsgBox s &hi
'> x
Dim hi : hi = "y"
MsgBox s &hi& "z"
'> xyz

MsgBox (New Box).p
'> fresh
Call (New Box).Show(1)
'> show 1
Call (New Box).Self().Show(2)
'> show 2
MsgBox (New Box).Property(3)
'> item 3
Function Pick(i)
  Pick = Array("a", "b", "c")
End Function
Dim arr : arr = Array(10, 20)
MsgBox (arr)(1)
'> 20
MsgBox ((arr))(0) & (Pick(0))(2)
'> 10c

Dim property : property = "a name"
MsgBox property
'> a name
Sub Property2(property)
  MsgBox "param " & property
End Sub
Property2 "p"
'> param p

Stop
MsgBox "after stop"
'> after stop

If False Then
  Const Hidden = 42
  Dim Declared
End If
MsgBox Hidden
'> 42
Declared = "declared in a branch not taken"
MsgBox Declared
'> declared in a branch not taken
Sub Consts(flag)
  If flag Then Const Local = "local const"
  MsgBox Local
End Sub
Consts False
'> local const

Dim topVar : topVar = "top"
Sub ShowTop()
  MsgBox Me.topVar & " " & TypeName(Me)
End Sub
Me.ShowTop
'> top Object
Me.topVar = "changed"
MsgBox topVar
'> changed
