print("-" * 10)
print("ab" + "cd", 3 * "x")
