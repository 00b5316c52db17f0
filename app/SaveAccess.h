#pragma once

#include "engine/store/SaveDirectoryLock.h"

// Opens the game's save before anything reads it: one copy of the game per save
// directory, and a save that is there but cannot be read is never played over.
//
// In a window the player is asked, in the desktop's message boxes: a second copy is
// told and ends; an unreadable save offers to try again (after the player has closed
// the other program or fixed the permissions), to play without saving (the save stays
// as it was for the next launch) or to quit. Headless, a second copy ends with exit
// code 2 and an unreadable save is played without saving, both said on stderr.
struct SaveAccess {
    engine::SaveDirectoryLock lock;  // held for the life of the game
    bool proceed = false;            // false: end the program with exitCode
    int exitCode = 0;
};

SaveAccess openSave(bool windowed);
