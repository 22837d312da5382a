' Operator binding, the types of literals and constants, and conversions
' that read booleans and literal texts.
MsgBox -3 ^ 2 & " " & -(3 ^ 2) & " " & 2 ^ -1 & " " & - 2 * 3
'> 9 -9 0.5 -6
MsgBox TypeName(&h10&) & " " & TypeName(&h7FFF&) & " " & TypeName(&h8000&) & " " & &h8000& & " " & TypeName(&hFFFF) & " " & &hFFFF
'> Integer Integer Long 32768 Integer -1
MsgBox TypeName(vbBlack) & " " & TypeName(vbRed) & " " & TypeName(vbWhite) & " " & TypeName(vbOK)
'> Long Long Long Integer
MsgBox TypeName(Round(True)) & " " & Round(True) & " " & TypeName(Round(1.5)) & " " & Round(2.5)
'> Boolean True Double 2
MsgBox (CSng(0.1) = 0.1) & " " & (0.1 = CSng(0.1)) & " " & (CSng(0.1) < 0.2) & " " & (CDbl(CSng(0.1)) = 0.1)
'> True True True False
MsgBox CBool("#TRUE#") & " " & CBool("#false#") & " " & CBool(" True ")
'> True False True
If "#TRUE#" Then MsgBox "literal text is true"
'> literal text is true
MsgBox CByte(True) & " " & TypeName(CByte(True)) & " " & CByte(False)
'> 255 Byte 0
