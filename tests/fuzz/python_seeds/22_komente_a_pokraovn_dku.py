# celý řádek komentáře
x = (1 +   # uvnitř závorek
     2)
y = 3 + \
    4
seznam = [
    1,
    2,
]
print(x, y, seznam)  # na konci
