' Dates and times.
Sub Main
  Dim d
  d = #3/15/2021 14:30:45#
  MsgBox Year(d) & " " & Month(d) & " " & Day(d) & " " & Hour(d) & " " & Minute(d) & " " & Second(d)
  '> 2021 3 15 14 30 45
  MsgBox Weekday(d) & " " & Weekday(d, vbMonday) & " " & WeekdayName(Weekday(d)) & " " & WeekdayName(1, True) & " " & MonthName(3) & " " & MonthName(12, True)
  '> 2 1 Monday Sun March Dec
  MsgBox DateSerial(2020, 2, 29) & " " & DateSerial(2020, 13, 1) & " " & DateSerial(2020, 3, 0) & " " & DateSerial(99, 1, 1)
  '> 2/29/2020 1/1/2021 2/29/2020 1/1/1999
  MsgBox TimeSerial(13, 5, 0) & " " & TimeSerial(0, 90, 0) & " " & DateValue("March 1, 2020") & " " & TimeValue("1/2/2020 6:07:08 AM")
  '> 1:05:00 PM 1:30:00 AM 3/1/2020 6:07:08 AM
  MsgBox DateAdd("d", 10, #1/25/2020#) & " " & DateAdd("m", 1, #1/31/2020#) & " " & DateAdd("yyyy", -1, #2/29/2020#) & " " & DateAdd("h", 3, #1/1/2020 11:00 PM#)
  '> 2/4/2020 2/29/2020 2/28/2019 1/2/2020 2:00:00 AM
  MsgBox DateAdd("q", 1, #11/30/2020#) & " " & DateAdd("ww", 2, #1/1/2020#) & " " & DateAdd("n", 30, #1/1/2020#) & " " & DateAdd("s", -1, #1/1/2020#)
  '> 2/28/2021 1/15/2020 1/1/2020 12:30:00 AM 12/31/2019 11:59:59 PM
  MsgBox DateDiff("d", #1/1/2020#, #3/1/2020#) & " " & DateDiff("m", #1/31/2020#, #2/1/2020#) & " " & DateDiff("yyyy", #12/31/2019#, #1/1/2020#) & " " & DateDiff("h", #1/1/2020 10:59 PM#, #1/2/2020 1:00 AM#)
  '> 60 1 1 3
  MsgBox DateDiff("d", #3/1/2020#, #1/1/2020#) & " " & DateDiff("n", #1/1/2020#, #1/1/2020 1:30#) & " " & DateDiff("ww", #1/4/2020#, #1/5/2020#) & " " & DateDiff("w", #1/1/2020#, #1/15/2020#)
  '> -60 90 1 2
  MsgBox DatePart("q", d) & " " & DatePart("y", d) & " " & DatePart("yyyy", d)
  '> 1 74 2021
  MsgBox FormatDateTime(d, vbLongDate) & " | " & FormatDateTime(d, vbShortDate) & " | " & FormatDateTime(d, vbLongTime) & " | " & FormatDateTime(d, vbShortTime) & " | " & FormatDateTime(d)
  '> Monday, March 15, 2021 | 3/15/2021 | 2:30:45 PM | 14:30 | 3/15/2021 2:30:45 PM
  MsgBox (#1/2/2020# - #1/1/2020#) & " " & TypeName(#1/2/2020# - #1/1/2020#) & " " & (#1/1/2020# + 1.5) & " " & (#1/1/2020# < #1/2/2020#)
  '> 1 Double 1/2/2020 12:00:00 PM True
  MsgBox TypeName(Now) & " " & (Date <= Now) & " " & (Int(Now) = Date) & " " & (Time >= 0) & " " & IsDate("Feb 30, 2020") & " " & IsDate("2020-02-28")
  '> Date True True True False True
  MsgBox CDate("13:45") & " " & CLng(#1/1/2000#)
  '> 1:45:00 PM 36526
End Sub
