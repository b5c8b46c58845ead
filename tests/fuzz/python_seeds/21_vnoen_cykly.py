for i in range(1, 4):
    řádek = ""
    for j in range(1, 4):
        řádek = řádek + str(i * j) + " "
    print(řádek)
