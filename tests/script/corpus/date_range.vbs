' Dates out of the range 1/1/100 .. 12/31/9999 are the language's errors, and
' a date whose day is zero shows as the time alone.
On Error Resume Next
Dim r
Sub Show(label)
  MsgBox label & ": " & Err.Number
  Err.Clear
End Sub
r = DateAdd("yyyy", 1e9, Now) : Show "DateAdd yyyy"
'> DateAdd yyyy: 5
r = DateAdd("m", 1e10, Now) : Show "DateAdd m"
'> DateAdd m: 5
r = DateAdd("s", 1e300, Now) : Show "DateAdd s"
'> DateAdd s: 5
r = DateAdd("d", 1, #12/31/9999#) : Show "DateAdd past the last day"
'> DateAdd past the last day: 5
r = DateDiff("s", -1e300, 1e300) : Show "DateDiff"
'> DateDiff: 6
r = DateDiff("s", #1/1/100#, #12/31/9999#) : Show "DateDiff seconds beyond a Long"
'> DateDiff seconds beyond a Long: 6
r = Year(-1e300) : Show "Year"
'> Year: 6
r = FormatDateTime(1e300) : Show "FormatDateTime"
'> FormatDateTime: 6
r = DatePart("yyyy", 1e300) : Show "DatePart"
'> DatePart: 6
r = CDate(2958466) : Show "CDate"
'> CDate: 6
r = #12/31/9999# + 1 : Show "date plus a day"
'> date plus a day: 6
r = DateSerial(10000, 1, 1) : Show "DateSerial"
'> DateSerial: 5
r = DateSerial(1e9, 1, 1) : Show "DateSerial beyond an Integer"
'> DateSerial beyond an Integer: 6
r = Weekday("x") : Show "Weekday of a text"
'> Weekday of a text: 13
On Error GoTo 0
MsgBox CDate(2958465.5) & " | " & CDate(-657434)
'> 12/31/9999 12:00:00 PM | 1/1/100
MsgBox CDate(0) & " | " & TimeSerial(0, 0, 0) & " | " & #12:00:00 AM# & " | " & FormatDateTime(0) & " | " & CDate(0.75)
'> 12:00:00 AM | 12:00:00 AM | 12:00:00 AM | 12:00:00 AM | 6:00:00 PM
