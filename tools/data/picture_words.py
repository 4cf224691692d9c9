"""The words of the pictures in the other languages (tazzle_art.tr): each
English text that a data script draws into a picture, and its text in the
language. A picture whose text has no entry stops its script, so that no
language is left with English pictures."""

WORDS = {
    "de": {
        # Box titles.
        "Options": "Optionen",
        "Log in": "Anmelden",
        "Sign up": "Registrieren",
        "Share your level": "Teile dein Level",
        # The main menu, the logo and the new-game message.
        "Playground": "Spielplatz",
        "a game of drawn things": "ein Spiel aus gezeichneten Dingen",
        "A new game begins": "Ein neues Spiel beginnt",
        "Draw, and let the ball roll to the star.": "Zeichne und lass den Ball zum Stern rollen.",
        "Choose a level": "Wähle ein Level",
        # The sea map.
        "Island 1": "Insel 1",
        "Island 2": "Insel 2",
        # The solutions popup.
        "Play": "Spielen",
        "Solutions": "Lösungen",
        "Close": "Schließen",
        "Ways you solved it": "So hast du es gelöst",
        "All three ways on a": "Alle drei Arten im gelösten",
        "completed level earn a star": "Level bringen einen Stern",
        "Time": "Zeit",
        "Objects": "Objekte",
        "Pins": "Nägel",
        "Ropes": "Seile",
        "Nudges": "Stupser",
        # The credits.
        "A physics puzzle drawn in pencil.": "Ein Physik-Rätsel, mit Bleistift gezeichnet.",
        "Thank you for playing!": "Danke fürs Spielen!",
        "Made by": "Gemacht von",
        "The Tazzle team:": "dem Tazzle-Team:",
        "code, levels, pictures and sounds.": "Code, Levels, Bilder und Klänge.",
        "Built with": "Gebaut mit",
        "SDL, OpenGL, Qt and libcurl,": "SDL, OpenGL, Qt, libcurl",
        "and a lot of paper.": "und viel Papier.",
        # The tutorial notes.
        "Draw a box!": "Zeichne eine Kiste!",
        "Hold the left mouse button down and draw a square. It turns into a real box.":
            "Halte die linke Maustaste gedrückt und zeichne ein Quadrat. Es wird zu einer echten"
            " Kiste.",
        "Rub it out": "Radier es weg",
        "Click a drawn shape with the right mouse button to erase it.":
            "Klicke eine gezeichnete Form mit der rechten Maustaste an, um sie zu löschen.",
        "The menu": "Das Menü",
        "Press Esc to open the menu. Press it again to go back to the level.":
            "Drücke Esc, um das Menü zu öffnen. Drücke die Taste noch einmal, um zum Level"
            " zurückzukehren.",
        "Start again": "Neu anfangen",
        "Stuck? Press R to start the level again from the beginning.":
            "Festgefahren? Drücke R, um das Level von vorn zu beginnen.",
        "Pin it": "Nagel es fest",
        "Draw a tiny circle on a shape to put a pin in it.":
            "Zeichne einen winzigen Kreis auf eine Form, um einen Nagel hineinzuschlagen.",
        "Draw a little circle on a shape, no wider than half the ball: it puts a pin in it.":
            "Zeichne einen kleinen Kreis auf eine Form, höchstens halb so breit wie der Ball:"
            " So schlägst du einen Nagel hinein.",
        "Push the ball": "Schubs den Ball",
        "Click the ball to push it: the left button sends it right, the right button left.":
            "Klicke den Ball an, um ihn zu schubsen: Die linke Maustaste schickt ihn nach rechts,"
            " die rechte nach links.",
        "Pin the plank": "Nagel das Brett fest",
        "Pin the ledge with little circles near its edge, then draw a line over the pins out"
        " over the pit.":
            "Nagel den Vorsprung mit kleinen Kreisen nahe seiner Kante fest und zeichne dann eine"
            " Linie über die Nägel hinaus über die Grube.",
        "Tie a rope": "Spann ein Seil",
        "Draw a line from one pin to another: it becomes a rope.":
            "Zeichne eine Linie von einem Nagel zum anderen: Sie wird zum Seil.",
        "Your first level": "Dein erstes Level",
        "Click the level box to play it. Won levels open the way to the next.":
            "Klicke auf das Levelfeld, um es zu spielen. Gewonnene Level öffnen den Weg zum"
            " nächsten.",
    },
}
