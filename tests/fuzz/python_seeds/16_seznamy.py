a = [5, 3, 8]
a.append(1)
a[0] = 7
a[-1] += 10
print(a, len(a), a[1], a[-2])
b = a
b.append(2)
print(a)
prázdný = []
print(prázdný, len(prázdný))
print([1, "a", 2.0, 'it\'s'])
c = [0] * 3 + [1]
print(c)
