def faktorial(n):
    if n <= 1:
        return 1
    return n * faktorial(n - 1)

def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

def pozdrav(kdo):
    print("Ahoj,", kdo)

for k in range(6):
    print(k, faktorial(k), fib(k))
pozdrav("Adame")
print(faktorial(20))
