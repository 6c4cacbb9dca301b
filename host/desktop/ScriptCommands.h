#pragma once

#include <string>
#include <vector>

namespace eng::testing {
class Driver;
}

// What the game adds to driver scripts (docs/driver.md, "Commands of the game"):
//   start ROLE DEPARTMENT     into a treatment, as the selection screens lead there
//   open FORM                 a form by its class name, from the table in ScriptCommands.cpp
//   expect scene N            the game's current scene, 1 loading … 5 game
//   expect player FIELD VALUE the player's role, department, chosen band-aid, adornment, colour
//                             and pattern, and the tools used
//   expect movement PATH NAME the armature at PATH (or just below it) plays movement NAME
//   expect bone PATH BONE X Y that armature's bone is moved X, Y from its animated place
//   resize W H                the screen becomes W x H pixels (a window resized, a phone turned)
void addScriptCommands(eng::testing::Driver& driver);

// The class names `open` knows, in name order.
std::vector<std::string> openableFormNames();
