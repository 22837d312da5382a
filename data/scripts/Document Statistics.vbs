' Document Statistics: writes the lines, words and characters of every open
' document to the output box.
Option Explicit

Sub Main
    Dim f, found
    found = 0
    For Each f In QV_FORMS
        ' Only document windows have a Tag: test the name first.
        If LCase(f.objectName) = "frmdoc" Then
            If f.Tag <> "" Then
                WriteStatistics f
                found = found + 1
            End If
        End If
    Next
    If found = 0 Then MsgBox "There is no open document.", vbInformation, "Document Statistics"
End Sub

Sub WriteStatistics(doc)
    Dim text, part, words
    text = doc.rt.Text
    words = 0
    For Each part In Split(Replace(Replace(Replace(text, vbCr, " "), vbLf, " "), vbTab, " "), " ")
        If part <> "" Then words = words + 1
    Next
    ExecDebugPrint doc.Caption & ": " & doc.rt.LineCount & " lines, " & words & " words, " & Len(text) & " characters"
End Sub
