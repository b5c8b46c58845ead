for n in [0, 1, 4]:
    i = 0
    while i < n:
        i += 1
    print(n, i)
