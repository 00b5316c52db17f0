#pragma once

// Registers every screen class's createScene with the screen switch.
void registerScreens();
