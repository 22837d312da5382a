' Escape and Unescape, the byte forms of the text functions, GetRef and GetObject.
Function Twice(x)
  Twice = x * 2
End Function
Sub Greet(a, b)
  MsgBox "greet " & a & b
End Sub
Function Plain()
  Plain = "called"
End Function

Sub Main
  MsgBox Escape("a b+c/ü€%@*_-.") & " " & Escape("")
  '> a%20b+c/%FC%u20AC%25@*_-. 
  MsgBox Unescape("a%20b%u20AC%FC") & "|" & Unescape("100% %zz %u12 %4") & "|" & Unescape(Escape("x y é € ~"))
  '> a b€ü|100% %zz %u12 %4|x y é € ~
  MsgBox IsNull(Escape(Null)) & " " & IsNull(Unescape(Null))
  '> True True
  Dim b
  b = ChrB(65) & ChrB(66) & ChrB(67)
  MsgBox LenB(b) & " " & Len(b) & " " & AscB(MidB(b, 2, 1)) & " " & AscB(RightB(b, 1)) & " " & InStrB(b, ChrB(67)) & " " & LenB(LeftB(b, 2))
  '> 3 1 66 67 3 2
  MsgBox LenB("abc") & " " & AscB("A") & " " & AscB(MidB("A", 2, 1)) & " " & InStrB("abc", "c") & " " & InStrB(2, "aXa", "a") & " " & MidB("hello", 3, 4)
  '> 6 65 0 5 5 el
  MsgBox (ChrB(65) & ChrB(0) = "A") & " " & LenB(ChrB(65) & "B") & " " & IsNull(LenB(Null))
  '> True 3 True
  Dim f, g, p
  Set f = GetRef("Twice")
  Set g = GetRef("greet")
  Set p = GetRef("Plain")
  MsgBox f(21) & " " & TypeName(f) & " " & p()
  '> 42 Object called
  g 1, 2
  '> greet 12
  On Error Resume Next
  Set f = GetRef("Missing")
  MsgBox "GetRef of no procedure: " & Err.Number
  '> GetRef of no procedure: 5
  Err.Clear
  Set f = GetObject(, "Some.Application")
  MsgBox Err.Number & " " & Err.Description
  '> 429 ActiveX component can't create object: 'Some.Application'
  Err.Clear
  x = ChrB(256)
  MsgBox "ChrB(256): " & Err.Number
  '> ChrB(256): 5
End Sub
