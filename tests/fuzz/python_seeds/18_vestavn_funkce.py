print(abs(-3), abs(2.5), round(2.5), round(3.5), round(-0.5), round(2.675, 2), round(7, -1), round(1.25, 1))
print(min(4, 2, 8), max(4, 2, 8), min([3.5, 1]), max("kůň"), sum([1, 2, 3]), sum([0.1, 0.2]), sum([]))
print(str(5) + str(2.0), int(3.9), int(-3.9), int("  -12 "), float("1e3"), float(" 2.5"), int(7.0), float(4))
print(len("Žluťoučký"), str([1, 2]))
