a = int(input("číslo: "))
print(a)
