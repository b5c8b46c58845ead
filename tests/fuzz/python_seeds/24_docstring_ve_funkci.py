def dvakrat(x):
    """Vrátí dvojnásobek."""
    return 2 * x
print(dvakrat(21))
