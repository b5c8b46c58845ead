for i in range(0):
    print("nikdy")
for i in range(1):
    print("jednou", i)
for i in range(2, 11, 3):
    print(i, end=" ")
print()
for i in range(5, 0, -2):
    print(i, end=",")
print()
print("po cyklu", i)
