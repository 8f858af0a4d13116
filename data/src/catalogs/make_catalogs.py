#!/usr/bin/env python3
"""Writes the shipped catalogs into data/DATEN in code page 437.

REZEPTE.KAT: 11-byte records, sorted by byte. TL.MAS and MM.MAS: CR LF lines
of a space, the abbreviation padded to 3 and the description, sorted by byte.
KATZUORD.TXT: CR LF lines "foreign name = own name" under a comment.
Run it after changing a list below and commit the generated files.
"""
import os

CATEGORIES = """
Aperitif Asiatisch Aufläufe Aufstriche Backen Beilagen Bowle Brot Cocktails
Desserts Diät Eier Eingemacht Eintöpfe Eis Fisch Fleisch Französisch
Frühstück Gebäck Geflügel Gemüse Getränke Gewürze Grillen Hauptspeise
Italienisch Kalb Kartoffeln Käse Kekse Kinder Klöße Konfitüre Kuchen Lamm
Marinaden Mexikanisch Mikrowelle Nudeln Obst Ostern Party
Pasteten Pilze Pizza Quark Regional Reis Rind Salate Saucen Schnell Schwein
Snacks Suppen Süßspeisen Teig Torten Vegetarisch Vollwert Vorspeisen
Weihnachten Wild
""".split()

# German kitchen units. The recipes store two characters for a unit, so
# every abbreviation is at most two long (Msp -> Ms, Tasse -> Ta, ...).
TL_UNITS = [
    ("Bc", "Becher"), ("Bd", "Bund"), ("Bl", "Blatt"), ("Bt", "Beutel"),
    ("Ds", "Dose"), ("EL", "Eßlöffel (ca. 15 ml)"), ("Fl", "Flasche"),
    ("Gl", "Glas"), ("Hv", "Handvoll"), ("Kn", "Knolle"), ("Ko", "Kopf"),
    ("Ms", "Messerspitze"), ("Pf", "Pfund (500 g)"), ("Pk", "Packung, Päckchen"),
    ("Pr", "Prise"), ("Sc", "Scheibe"), ("Sg", "Stange"), ("Sp", "Spritzer"),
    ("St", "Stück"), ("TL", "Teelöffel (ca. 5 ml)"), ("Ta", "Tasse"),
    ("Tr", "Tropfen"), ("Wf", "Würfel"), ("Ze", "Zehe"), ("Zw", "Zweig"),
    ("cl", "Zentiliter"), ("dl", "Deziliter"), ("g", "Gramm"),
    ("gr", "groß"), ("kg", "Kilogramm"), ("kl", "klein"), ("l", "Liter"),
    ("ml", "Milliliter"), ("mt", "mittelgroß"),
]

# The unit codes of the Meal-Master format and their meanings (after Jan
# Wedekind's description of the format, which follows Episoft's own notes).
# The blank "no unit" code has no line: a pick list trims its lines, so an
# empty abbreviation cannot be chosen.
MM_UNITS = [
    ("x", "pro Portion (nicht skaliert)"),
    ("ml", "Milliliter"), ("cl", "Zentiliter"), ("dl", "Deziliter"),
    ("l", "Liter"), ("mg", "Milligramm"), ("cg", "Zentigramm"),
    ("dg", "Dezigramm"), ("g", "Gramm"), ("kg", "Kilogramm"),
    ("fl", "Flüssigunze (fluid ounce)"), ("pt", "Pint (US, 473 ml)"),
    ("qt", "Quart (US, 946 ml)"), ("ga", "Gallone (US, 3,785 l)"),
    ("oz", "Unze (28,35 g)"), ("lb", "Pfund (US, 453,6 g)"),
    ("dr", "Tropfen (drop)"), ("ds", "Spritzer (dash)"),
    ("pn", "Prise (pinch)"), ("ts", "Teelöffel (teaspoon)"),
    ("tb", "Eßlöffel (tablespoon)"), ("c", "Tasse (cup, 237 ml)"),
    ("sm", "klein (small)"), ("md", "mittel (medium)"), ("lg", "groß (large)"),
    ("cn", "Dose (can)"), ("pk", "Packung (package)"), ("ct", "Karton (carton)"),
    ("sl", "Scheibe (slice)"), ("bn", "Bund (bunch)"),
    ("ea", "Stück (each, veraltet)"), ("cb", "Kubikzentimeter (1 ml)"),
    ("t", "Teelöffel (teaspoon)"), ("T", "Eßlöffel (tablespoon)"),
]

# Common English category names of Meal-Master files onto the categories above.
CATEGORY_MAP = {
    "Hauptspeise": "Main dish, Main dishes, Main course, Entree, Entrees",
    "Beilagen": "Side dish, Side dishes, Sides, Accompaniments",
    "Brot": "Bread, Breads, Yeast breads, Quick breads, Rolls, Muffins",
    "Kuchen": "Cake, Cakes, Pies, Pie, Coffee cakes",
    "Kekse": "Cookie, Cookies, Bar cookies, Cookies and squares, Biscuits",
    "Suppen": "Soup, Soups, Chowders, Soups and stews",
    "Eintöpfe": "Stew, Stews, Chili, One pot",
    "Salate": "Salad, Salads, Salad dressings",
    "Gemüse": "Vegetable, Vegetables, Veggies",
    "Geflügel": "Poultry, Chicken, Turkey, Duck",
    "Rind": "Beef, Ground beef",
    "Schwein": "Pork, Ham, Sausage",
    "Fisch": "Fish, Seafood, Fish and seafood, Shellfish",
    "Nudeln": "Pasta, Noodles",
    "Vorspeisen": "Appetizer, Appetizers, Starters, Hors d'oeuvres",
    "Getränke": "Beverage, Beverages, Drinks, Punch",
    "Cocktails": "Cocktail, Cocktails, Liquor, Alcohol",
    "Desserts": "Dessert, Desserts",
    "Süßspeisen": "Candy, Candies, Confections, Puddings, Sweets",
    "Eier": "Egg, Eggs, Eggs and cheese",
    "Käse": "Cheese",
    "Frühstück": "Breakfast, Brunch",
    "Kartoffeln": "Potato, Potatoes",
    "Reis": "Rice, Grains",
    "Saucen": "Sauce, Sauces, Gravies, Condiments",
    "Marinaden": "Marinade, Marinades",
    "Gewürze": "Spices, Herbs, Seasonings, Herbs and spices",
    "Grillen": "Grilling, Barbecue, BBQ",
    "Lamm": "Lamb",
    "Kalb": "Veal",
    "Wild": "Game",
    "Fleisch": "Meat, Meats",
    "Obst": "Fruit, Fruits",
    "Pilze": "Mushrooms",
    "Italienisch": "Italian",
    "Mexikanisch": "Mexican, Tex-mex",
    "Französisch": "French",
    "Asiatisch": "Asian, Chinese, Japanese, Thai, Oriental, Indian",
    "Vegetarisch": "Vegetarian, Vegan, Meatless",
    "Mikrowelle": "Microwave",
    "Weihnachten": "Christmas",
    "Ostern": "Easter",
    "Kinder": "Kids, Children",
    "Konfitüre": "Jams, Jellies, Jams and jellies, Preserves",
    "Eingemacht": "Canning, Pickles, Relishes",
    "Aufläufe": "Casserole, Casseroles",
    "Aufstriche": "Spreads, Dips, Spreads and dips",
    "Backen": "Baking, Baked goods",
    "Gebäck": "Pastry, Pastries",
    "Torten": "Tortes",
    "Klöße": "Dumplings",
    "Eis": "Ice cream",
    "Diät": "Diet, Low fat, Low calorie, Diabetic, Low cholesterol",
    "Teig": "Dough, Doughs",
    "Schnell": "Quick, Easy, Quick and easy",
}


def category_map(mapping, categories):
    lines = ["; Fremde Kategorienamen beim Import: fremder Name = eigene Kategorie"]
    for own, foreign in mapping.items():
        assert own in categories, own
        lines += [name.strip() + " = " + own for name in foreign.split(",")]
    return b"".join(line.encode("cp437") + b"\r\n" for line in lines)


def unit_table(units):
    lines = []
    for abbreviation, description in units:
        assert 0 < len(abbreviation) <= 2 and len(description) <= 30, abbreviation
        lines.append((" " + abbreviation.ljust(3) + description).encode("cp437"))
    return b"".join(line + b"\r\n" for line in sorted(lines))


def category_table(names):
    records = []
    for name in names:
        assert 0 < len(name) <= 11 and " " not in name, name
        records.append(name.ljust(11).encode("cp437"))
    return b"".join(sorted(records))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "DATEN")
    files = {
        "REZEPTE.KAT": category_table(CATEGORIES),
        "TL.MAS": unit_table(TL_UNITS),
        "MM.MAS": unit_table(MM_UNITS),
        "KATZUORD.TXT": category_map(CATEGORY_MAP, CATEGORIES),
    }
    for name, data in files.items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
