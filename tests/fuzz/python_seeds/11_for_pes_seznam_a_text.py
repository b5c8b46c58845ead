for p in [3, "a", 2.5]:
    print(p)
počet = 0
for z in "Příliš žluťoučký kůň":
    if z == "ů" or z == "ž":
        počet += 1
print(počet)
