a = 5
print(a // 1)
print(a / 0)
