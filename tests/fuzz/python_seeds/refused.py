x = 1
class Bod:
    pass
try:
    x = 1
except ValueError:
    x = 2
with open("a") as f:
    pass
f = lambda x: x
def f():
    global x
d = {"a": 1}
a, b = 1, 2
a = [1, 2, 3]
print(a[1:2])
a = [i for i in range(3)]
a = 1 if True else 2
import os
from math import sqrt
s = "abc"
t = s.upper()
a = sorted([3, 1])
n = 3
while n:
    n -= 1
a = 3 > 2
if 3 in [1, 3]:
    print("ano")
a = None
for i in range(3):
    pass
else:
    pass
a = 5 & 3
n = 3
def f():
    return n + 1
print(f())
break
return 3
if 1 < 2:
        a = 1
    b = 2
if 1 < 2:
print(1)
a = [[1], [2]]
def f(a=1):
    return a
print(int(input()) * 2)
a = 99999999999999999999
x = 1
print(f"{x!r}")
print(f(1))
def f(x):
    return x
class A:
    pass
x = {}
y = 1
