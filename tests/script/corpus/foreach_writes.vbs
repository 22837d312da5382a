' For Each over an array walks the values the array had when the loop
' began, whether the body writes the array directly or through a ByRef
' argument bound to one of its elements.
Dim arr
Sub Walk(el)
  Dim v, s
  For Each v In arr
    el = 50
    s = s & v & " "
  Next
  MsgBox s & arr(2)
End Sub
Sub Main
  Dim v, s, b
  b = Array(1, 2, 3)
  For Each v In b
    b(2) = 99
    s = s & v & " "
  Next
  MsgBox s & b(2)
  '> 1 2 3 99
  arr = Array(1, 2, 3)
  Walk arr(2)
  '> 1 2 3 50
  MsgBox arr(2)
  '> 50
End Sub
