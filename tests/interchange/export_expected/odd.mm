---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: K„se-Sp„tzle mit R”stzwiebeln
 Categories: Hauptgericht, Gemse, Schwaben
      Yield: 4 Portionen


-------------------------------Fr den Teig--------------------------------
    500 g  Mehl                                5 St Eier
    1,5 TL Salz

------------------------------Zum šberbacken-------------------------------
    200 g  Bergk„se                            « Bd Schnittlauch
     2« EL Butter
Mehl, Eier und Salz zu einem z„hen Teig schlagen.

Maerz-Rezept: Sauerkraut passt dazu, Straáe frei.
-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: "Omas" Apfelkuchen
 Categories: Backen
      Yield: 

      1    Zucker extrafein gemahlen a       250 ml Milch
           Zimt

-----------------------------------Leer------------------------------------

-----------------------------------Belag-----------------------------------
  1-1,5 kg Aepfel
   0,25 Pf Quark

---------------------------------Auch leer---------------------------------
-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: Brhe
 Categories: Suppe, Vorspeise, Klar, Fleisch, Rind
      Yield: 


Zeile 0 der Zubereitung.
Zeile 1 der Zubereitung.
Zeile 2 der Zubereitung.
Zeile 3 der Zubereitung.
Zeile 4 der Zubereitung.
Zeile 5 der Zubereitung.
Zeile 6 der Zubereitung.
Zeile 7 der Zubereitung.
Zeile 8 der Zubereitung.
Zeile 9 der Zubereitung.
Zeile 10 der Zubereitung.
Zeile 11 der Zubereitung.
Zeile 12 der Zubereitung.
Zeile 13 der Zubereitung.
Zeile 14 der Zubereitung.
Zeile 15 der Zubereitung.
Zeile 16 der Zubereitung.
Zeile 17 der Zubereitung.
Zeile 18 der Zubereitung.
Zeile 19 der Zubereitung.
Zeile 20 der Zubereitung.
Zeile 21 der Zubereitung.
Zeile 22 der Zubereitung.
Zeile 23 der Zubereitung.
Zeile 24 der Zubereitung.
Zeile 25 der Zubereitung.
Zeile 26 der Zubereitung.
Zeile 27 der Zubereitung.
Zeile 28 der Zubereitung.
Zeile 29 der Zubereitung.
-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: "Apfelkuchen"
 Categories: 
      Yield: 


-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: Streubytes
 Categories: Roh
      Yield: 

    100 g  Mehl mit Mark
      1    allein                              2 EL Zucker
           nur Text ohne Trenner

----------------------------------  Teig-----------------------------------
Erste Zeile
Zweite
-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: Leere Bloecke
 Categories: Roh
      Yield: 

-----

---------- Von Tellario v1.4 exportiert ins Meal-Master Format

      Title: Letztes
 Categories: 
      Yield: 

      3    Birnen
-----

