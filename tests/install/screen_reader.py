"""Reads the running program's main window over AT-SPI, as a screen reader does, and checks
what it would say: the window, the names and roles of the controls, the focus at start, the
mail link's press action, the date field's value, a food's points as its description, and the
total announced when a food is added; or, given "Gewicht", "Budget", "Maaltijd" or "Rapport", that
window opened over it. Prints one line per check; exits 1 when a check failed.
Given "menu" and names, the popup menu open over the window instead: it is offered among the
program's windows as a menu whose items bear those names (no "&", the key apart).
Usage: screen_reader.py PID [Gewicht | Budget | Maaltijd | Rapport | menu NAME...]"""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The action calls are the ones this version of the library offers; their newer names are not here yet.
warnings.simplefilter("ignore", DeprecationWarning)

pid = int(sys.argv[1])
title = sys.argv[2] if len(sys.argv) > 2 else "Minvaro"
failed = 0


def check(what, ok, found=""):
    global failed
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else f" (found: {found})"))
    failed += 0 if ok else 1


def find_window():
    desktop = Atspi.get_desktop(0)
    for _ in range(200):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_process_id() != pid:
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == title and window.get_child_count() > 5:
                    return window
        time.sleep(0.1)
    return None


def menu_items(menu):
    items = {}
    for i in range(menu.get_child_count()):
        item = menu.get_child_at_index(i)
        if item is not None and item.get_role_name() == "menu item":
            items[item.get_name()] = item
    return items


def find_menu(names):
    # The menu open now, the last one opened. One shown before may still be offered as showing
    # for a while after it closed: the one that offers every name asked for is waited for, and
    # the last one showing is taken when none does.
    desktop = Atspi.get_desktop(0)
    showing = None
    for _ in range(100):
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_process_id() != pid:
                continue
            for j in reversed(range(app.get_child_count())):
                child = app.get_child_at_index(j)
                if (child is not None and child.get_role_name() in ("menu", "popup menu")
                        and child.get_state_set().contains(Atspi.StateType.SHOWING)):
                    if all(name in menu_items(child) for name in names):
                        return child
                    showing = showing or child
        time.sleep(0.1)
    return showing


if title == "menu":
    menu = find_menu(sys.argv[3:])
    check("an open menu is offered as a menu", menu is not None)
    if menu is None:
        sys.exit(1)
    items = menu_items(menu)
    for name in sys.argv[3:]:
        check(f'the menu offers "{name}" as a menu item', name in items, list(items))
    for name, item in items.items():
        check(f'"{name}" is named without "&" or its key', "&" not in name and "\t" not in name, name)
        keys = [item.get_key_binding(i) for i in range(item.get_n_actions())]
        print(f"   {name!r}: key {keys}")
    sys.exit(1 if failed else 0)

window = find_window()
check(f'the window "{title}" is offered', window is not None)
if window is None:
    sys.exit(1)
check(f'"{title}" is a dialog', window.get_role_name() == "dialog", window.get_role_name())

controls = {}
for i in range(window.get_child_count()):
    child = window.get_child_at_index(i)
    controls.setdefault(child.get_name(), []).append(child)


def expect_offered(expected):
    for name, role in expected:
        found = controls.get(name, [])
        roles = [c.get_role_name() for c in found]
        check(f'"{name}" is offered' + (f" as a {role}" if role else ""),
              found and (role is None or role in roles), roles)


if title == "Gewicht":
    # The field is named by its caption, which names the day; it has the focus, as the window
    # opens to take that day's weight.
    day_field = [c for name, cs in controls.items() if name.startswith("Gewicht op ") for c in cs
                 if c.get_role_name() == "text"]
    check('the weight field is offered as text named "Gewicht op <dag>"', len(day_field) == 1, list(controls))
    check("the focus starts in the weight field",
          bool(day_field) and day_field[0].get_state_set().contains(Atspi.StateType.FOCUSED))
    expect_offered([
        ("4 weken", "push button"),
        ("8 weken", "push button"),
        ("Jaar", "push button"),
        ("Alles", "push button"),
        ("Grafiek van de wegingen en de trend", None),
        ("Wegingen", None),
        ("Verwijderen", "push button"),
        ("Streefgewicht", "text"),
        ("Sluiten", "push button"),
    ])
    # A fresh folder: the window says how to start.
    check("the summary is read out", any(name.startswith("Nog geen wegingen") for name in controls), list(controls))
    sys.exit(1 if failed else 0)

if title == "Budget":
    # The budget's field has the focus, as the window opens to take it.
    field = [c for c in controls.get("Dagbudget", []) if c.get_role_name() == "text"]
    check('the budget is offered as text named "Dagbudget"', len(field) == 1, list(controls))
    check("the focus starts in the budget's field",
          bool(field) and field[0].get_state_set().contains(Atspi.StateType.FOCUSED))
    expect_offered([
        ("Tempo", "text"),
        ("Als dagbudget nemen", "push button"),
        ("Sluiten", "push button"),
    ])
    # A fresh folder: the suggestion says, as text, what it still needs.
    check("the suggestion is read out as text",
          any(name.startswith("Nog geen voorstel: nog 10 gelogde dagen nodig") for name in controls), list(controls))
    sys.exit(1 if failed else 0)

if title == "Maaltijd":
    # A new meal: the focus starts at its name.
    name = [c for c in controls.get("Naam", []) if c.get_role_name() == "text"]
    check('the name is offered as text named "Naam"', len(name) == 1, list(controls))
    check("the focus starts at the name", bool(name) and name[0].get_state_set().contains(Atspi.StateType.FOCUSED))
    expect_offered([
        ("Porties", "text"),
        ("Ingrediënten", None),
        ("Verwijderen", "push button"),
        ("Zoek", "text"),
        ("Gevonden voedingsmiddelen", "list"),
        ("Aantal", "text"),
        ("Punten", "text"),
        ("Toevoegen", "push button"),
        ("Bewaren", "push button"),
        ("Annuleren", "push button"),
    ])
    check("the portion's points are read out", any(n.startswith("Een portie: 0.00 punten") for n in controls),
          list(controls))
    sys.exit(1 if failed else 0)

if title == "Rapport":
    # The period's first day has the focus, as the window opens to choose the period.
    first = [c for c in controls.get("Van", []) if c.get_role_name() == "spin button"]
    check('the first day is offered as a date field named "Van"', len(first) == 1, list(controls))
    check("the focus starts in the first day",
          bool(first) and first[0].get_state_set().contains(Atspi.StateType.FOCUSED))
    check("the first day's description names it in words",
          bool(first) and first[0].get_description().startswith("De eerste dag van het rapport: "),
          first and first[0].get_description())
    expect_offered([
        ("Tot en met", "spin button"),
        ("Met alle regels", "check box"),
        ("PDF bewaren", "push button"),
        ("Afdrukken", "push button"),
        ("Sluiten", "push button"),
    ])
    # A fresh folder: the period holds no logged day, and the window says so.
    check("what the period holds is read out",
          any(name.endswith("geen ervan gelogd: het rapport zegt dat.") for name in controls), list(controls))
    sys.exit(1 if failed else 0)

expected = [
    ("Categorieën", "list"),
    ("Voedingsmiddelen", "list"),
    ("Dag", None),
    ("Datum", "spin button"),
    ("Toevoegen", "push button"),
    ("Verwijderen", "push button"),
    ("Een dag vooruit", "push button"),
    ("Vandaag", "push button"),
    ("Een dag terug", "push button"),
    ("Lengte", "text"),
    ("Gewicht", "text"),
    ("Exit", "push button"),
    ("Opslaan", "push button"),
    ("Reset", "push button"),
    ("E-mail naar de maker van Minvaro.", "link"),
]
expect_offered(expected)
zoek = sorted(c.get_role_name() for c in controls.get("Zoek", []))
check('"Zoek" names the search field and its button', zoek == ["push button", "text"], zoek)
for hidden in ("OK", "Datum: ", "List1", "DateTimePicker1", "V", "^", "v", "="):
    check(f'nothing is offered as "{hidden}"', hidden not in controls, hidden)

add = controls.get("Toevoegen", [None])[0]
if add is not None:
    check("a button's tip is its description", add.get_description() == "Voeg het geselecteerde eten toe.",
          add.get_description())
bmi_labels = []
for i in range(window.get_child_count()):
    child = window.get_child_at_index(i)
    for relation in child.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and child.get_role_name() == "label":
            bmi_labels.append(relation.get_target(0).get_name())
check("the values are labelled by their captions",
      sorted(bmi_labels) == ["Body Mass Index: ", "Gemiddeld aantal punten: "], bmi_labels)

categories = controls.get("Categorieën", [None])[0]
focused = categories is not None and categories.get_state_set().contains(Atspi.StateType.FOCUSED)
check("the focus starts in the category list", focused)

link = controls.get("E-mail naar de maker van Minvaro.", [None])[0]
if link is not None:
    names = [link.get_action_name(i).lower() for i in range(link.get_n_actions())]
    check('the mail link has a "press" action', "press" in names, names)
    check("the mail link can take the focus", link.get_state_set().contains(Atspi.StateType.FOCUSABLE))

# The date field: the date, not a number (it used to say 0).
date = next((c for c in controls.get("Datum", []) if c.get_role_name() == "spin button"), None)
if date is not None:
    shown = time.strftime("%-m/%-d/%Y")
    text = date.get_text_iface()
    check("the date field's text is the date shown", text is not None and Atspi.Text.get_text(text, 0, -1) == shown,
          text and Atspi.Text.get_text(text, 0, -1))
    check("the date field offers no number as its value", date.get_value_iface() is None)
    check("the date field's description names the day", time.strftime("%Y") in date.get_description(),
          date.get_description())


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        context.iteration(False)
        time.sleep(0.02)


# A food's points are its description; adding it announces the new total.
heard = []
listener = Atspi.EventListener.new(lambda e: heard.append(e.source.get_name() if e.source else ""))
listener.register("object:property-change:accessible-name")
categories_list = controls.get("Categorieën", [None])[0]
foods = controls.get("Voedingsmiddelen", [None])[0]


def press(key):
    """A key, as the user types it into the focused window."""
    subprocess.run(["xdotool", "key", key], check=False)
    pump(0.5)


if categories_list is not None and foods is not None:
    # The focus starts in the category list: its first category, then the list's first food.
    press("Home")
    press("space")
    foods.clear_cache()  # the list was read while it was empty
    item = foods.get_child_at_index(0) if foods.get_child_count() else None
    check('a food\'s description holds its "punten"', item is not None and "punten" in item.get_description(),
          item and item.get_description())
    press("Tab")  # the food list, beside the categories
    press("Home")
    press("space")
    add = controls.get("Toevoegen", [None])[0]
    Atspi.Action.do_action(add.get_action_iface(), 0)
    pump(1.5)
    check("adding a food announces the new total", any(n.startswith("Totaal aantal punten: 0.50") for n in heard),
          heard)
listener.deregister("object:property-change:accessible-name")
sys.exit(1 if failed else 0)
