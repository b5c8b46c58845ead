a = 10
a += 5
a -= 3
a *= 2
a //= 5
a **= 3
a %= 7
print(a)
b = 7
b /= 2
print(b)
t = "ab"
t += "c"
t *= 2
print(t)
