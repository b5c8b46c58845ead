a = "Zebra"
b = "auto"
if a < b:
    print("Z dřív")
if "č" > "d":
    print("č až po d")
if "1" != 1:
    print("text není číslo")
