' The Err object: its source, help fields, numbers raised as HRESULTs, and
' built-ins used in the wrong place.
On Error Resume Next
Dim x
x = 1 / 0
MsgBox Err.Number & " " & Err.Source
'> 11 Microsoft VBScript runtime error
Err.Raise 1000, "Mine", "custom", "help.chm", 42
MsgBox Err.Source & " " & Err.HelpFile & " " & Err.HelpContext
'> Mine help.chm 42
x = CLng("text")
MsgBox Err.Number & " [" & Err.HelpFile & "] " & Err.HelpContext
'> 13 [] 0
Err.Clear
Err.Raise &h8007000E&
MsgBox Err.Number & " " & Err.Description
'> 7 Out of memory
Err.Raise &h800A0009&
MsgBox Err.Number & " " & Err.Description
'> 9 Subscript out of range
Err.Raise &h10000&
MsgBox Err.Number
'> 5
Err.Raise vbObjectError + 1
MsgBox Err.Number - vbObjectError
'> 1
Err.Clear
CInt 5
MsgBox "CInt as a statement: " & Err.Number
'> CInt as a statement: 458
Err.Clear
Call Sgn(-1)
MsgBox "Call Sgn: " & Err.Number
'> Call Sgn: 458
Err.Clear
x = Randomize(0)
MsgBox "Randomize as a value: " & Err.Number
'> Randomize as a value: 13
Err.Clear
Randomize 1
MsgBox "Randomize as a statement: " & Err.Number
'> Randomize as a statement: 0
