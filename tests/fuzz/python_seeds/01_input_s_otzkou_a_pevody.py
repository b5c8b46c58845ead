jméno = input("Jméno: ")
věk = int(input("Věk: "))
výška = float(input())
print("Ahoj", jméno, "za rok ti bude", věk + 1, "a měříš", výška)
