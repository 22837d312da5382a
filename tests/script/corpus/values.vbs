' Values, kinds and conversions. Lines "'> text" are the expected MsgBox output.
Sub Main
  MsgBox TypeName(Empty) & " " & TypeName(Null) & " " & TypeName(1) & " " & TypeName(40000)
  '> Empty Null Integer Long
  MsgBox TypeName(3000000000) & " " & TypeName(1.5) & " " & TypeName("s") & " " & TypeName(True)
  '> Double Double String Boolean
  MsgBox TypeName(#1/2/2020#) & " " & TypeName(CCur(1)) & " " & TypeName(CByte(1)) & " " & TypeName(CSng(1))
  '> Date Currency Byte Single
  MsgBox TypeName(Nothing) & " " & TypeName(Array()) & " " & VarType(Array()) & " " & VarType("x")
  '> Nothing Variant() 8204 8
  MsgBox &HFF & " " & &HFFFF & " " & &HFFFF& & " " & &O17 & " " & &H7FFFFFFF
  '> 255 -1 65535 15 2147483647
  MsgBox "say ""hi""" & " " & Len("")
  '> say "hi" 0
  MsgBox 1E3 & " " & 1.5E-3 & " " & .5 & " " & 1E+20 & " " & 123456789012345
  '> 1000 0.0015 0.5 1E+20 123456789012345
  MsgBox 0.1 + 0.2 & " " & 1 / 3 & " " & 2 / 3 & " " & -0.5
  '> 0.3 0.333333333333333 0.666666666666667 -0.5
  MsgBox CStr(True) & " " & CStr(False) & " " & CStr(CCur(1.23456)) & " " & CSng(1) / 3
  '> True False 1.2346 0.3333333
  MsgBox CInt(2.5) & " " & CInt(3.5) & " " & CInt(-2.5) & " " & CLng("  42 ") & " " & CDbl("1e2")
  '> 2 4 -2 42 100
  MsgBox CBool("true") & " " & CBool(0) & " " & CBool(-3) & " " & CBool("False")
  '> True False True False
  MsgBox IsNumeric("12.5") & " " & IsNumeric(" 7 ") & " " & IsNumeric("x1") & " " & IsNumeric(Empty) & " " & IsNumeric(Null)
  '> True True False True False
  MsgBox IsEmpty(neverSet) & " " & IsNull(Null) & " " & IsArray(Array(1)) & " " & IsObject(Nothing) & " " & IsDate("1/2/2020")
  '> True True True True True
  Dim e
  MsgBox "[" & e & "]" & (e = 0) & (e = "") & TypeName(e + 1) & TypeName(e & "")
  '> []TrueTrueIntegerString
  MsgBox TypeName(32767 + 1) & " " & TypeName(2147483647 + 1) & " " & TypeName(True + True) & " " & (True + True)
  '> Long Double Integer -2
  MsgBox TypeName(CByte(200) + CByte(100)) & " " & TypeName(1 + "2") & " " & (1 + "2") & " " & ("1" + "2")
  '> Integer Double 3 12
  MsgBox TypeName(CCur(1.5) + 1) & " " & TypeName(1.5 + CCur(1)) & " " & CCur(0.1) * 3
  '> Currency Double 0.3
  MsgBox CDate("2020-03-04") & " " & CDate("March 4, 2020") & " " & CDate(43894.5)
  '> 3/4/2020 3/4/2020 3/4/2020 12:00:00 PM
  MsgBox CStr(#10:30:15 PM#) & " " & CStr(#1/2/2020 8:05#)
  '> 10:30:15 PM 1/2/2020 8:05:00 AM
End Sub
