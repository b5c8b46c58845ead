a = 2
b = 3
print(a + b * 2, (a + b) * 2, a - b - 1, a ** b ** 2 // 100, -a ** 2, a * -b, 17 - 5 // 2 * 3 % 4)
if a < b < 4 and not a == b or b == 0:
    print("ano")
if not (a > 1 and b > 5):
    print("také")
