x = 3
y = 2.5
jméno = "Eva"
print(f"{x} + {y} = {x + y}")
print(f"{jméno}: {x * 2}, {jméno + '!'} {{závorky}}")
print(f"{y:.2f}|{x:5d}|{x:<4}|{jméno:>6}|{jméno:^7}|{1234567:,}|{0.256:.1%}|{-3:+d}|{x:03d}")
print(f"{[1, 2]}" f" a {len('abc')}")
