' Classes: fields, Property Get/Let/Set, default members, Me, Initialize and
' Terminate, private members, objects in arrays.
Class Account
  Private m_balance
  Private m_owner
  Public Log

  Private Sub Class_Initialize()
    m_balance = 0
    Log = "open"
  End Sub

  Private Sub Class_Terminate()
    MsgBox "closing " & m_owner
  End Sub

  Public Property Get Balance()
    Balance = m_balance
  End Property

  Public Property Let Owner(name)
    m_owner = name
  End Property

  Public Property Get Owner()
    Owner = m_owner
  End Property

  Public Sub Deposit(amount)
    If amount <= 0 Then Err.Raise 5, "Account", "Amount must be positive"
    m_balance = m_balance + amount
    Me.Note "deposit " & amount
  End Sub

  Public Sub Note(text)
    Log = Log & ";" & text
  End Sub

  Private Function Secret()
    Secret = 42
  End Function

  Public Function Peek()
    Peek = Secret()
  End Function
End Class

Class Node
  Public Value
  Private m_next
  Private Sub Class_Initialize()
    Set m_next = Nothing
  End Sub
  Public Property Get NextNode()
    Set NextNode = m_next
  End Property
  Public Property Set NextNode(n)
    Set m_next = n
  End Property
End Class

Class Lookup
  Private m_items
  Private Sub Class_Initialize()
    m_items = Array("zero", "one", "two")
  End Sub
  Public Default Property Get Item(i)
    Item = m_items(i)
  End Property
  Public Property Get Count()
    Count = UBound(m_items) + 1
  End Property
End Class

Sub Main
  Dim acc
  Set acc = New Account
  acc.Owner = "Ann"
  acc.Deposit 10
  acc.Deposit 5
  MsgBox acc.Owner & " " & acc.Balance & " " & acc.Log
  '> Ann 15 open;deposit 10;deposit 5
  MsgBox acc.Peek() & " " & TypeName(acc) & " " & IsObject(acc)
  '> 42 Account True
  On Error Resume Next
  MsgBox acc.Secret()
  MsgBox "private: " & Err.Number
  '> private: 438
  Err.Clear
  acc.Deposit -1
  MsgBox Err.Source & ": " & Err.Description
  '> Account: Amount must be positive
  acc.Balance = 3
  MsgBox "read-only: " & Err.Number
  '> read-only: 438
  On Error GoTo 0
  Set acc = Nothing
  '> closing Ann
  Dim a, b
  Set a = New Node: a.Value = "first"
  Set b = New Node: b.Value = "second"
  Set a.NextNode = b
  MsgBox a.NextNode.Value & " " & (a.NextNode Is b) & " " & (b.NextNode Is Nothing)
  '> second True True
  Dim l
  Set l = New Lookup
  MsgBox l(2) & " " & l.Item(1) & " " & l.Count
  '> two one 3
  Dim list(1)
  Set list(0) = New Node
  list(0).Value = "in array"
  MsgBox list(0).Value
  '> in array
End Sub
