' A class's default Property Get gives the object's value where a value is
' expected.
Class Amount
  Public Default Property Get Value()
    Value = 42
  End Property
End Class
Function Twice(n)
  Twice = n * 2
End Function
Sub Bump(n)
  n = n + 1
  MsgBox "bumped " & n
End Sub
Dim o : Set o = New Amount
MsgBox Twice(o())
'> 84
Bump o()
'> bumped 43
MsgBox TypeName(o) & " " & IsObject(o)
'> Amount True
MsgBox IsNumeric(o) & " " & IsNumeric(o())
'> True True
Class Plain
End Class
MsgBox IsNumeric(New Plain)
'> False
