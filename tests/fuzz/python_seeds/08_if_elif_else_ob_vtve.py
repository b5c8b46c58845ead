for x in [5, -3, 0]:
    if x > 0:
        print(x, "kladné")
    elif x < 0:
        print(x, "záporné")
    else:
        print(x, "nula")
    if x != 0:
        print("nenulové")
