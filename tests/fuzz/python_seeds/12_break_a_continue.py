s = 0
for i in range(1, 100):
    if i % 3 == 0:
        continue
    if i > 10:
        break
    s += i
print(s, i)
n = 0
while True:
    n += 1
    if n < 5:
        continue
    break
print(n)
