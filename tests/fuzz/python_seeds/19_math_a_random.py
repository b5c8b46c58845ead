import math
import random
print(math.sqrt(16), math.sqrt(2), math.pi)
r = random.randint(1, 6)
if 1 <= r <= 6:
    print("kostka v pořádku")
