a = 1; b = 2
if a < b:
    pass
print(a, b)
