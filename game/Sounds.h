#pragma once

#include <string>

// Background music and sound effects by number. The numbers are keys of the sound
// table "sounds.plist" (read anew on every request), which names each sound's file.
// The save keys "bgm_on" and "se_on" silence either; "play_bgm_id" mirrors the music
// on, and each effect id keeps the handle of its last start under its decimal text.
class Sounds {
  public:
    static constexpr const char* kTableFile = "sounds.plist";

    // Plays music id unless it is on already; always sets the music volume to 1.
    static void playBgm(int id, bool loop);
    static void stopBgm();
    static bool isPlayBgm();
    static float getBgmVolume();
    // A negative volume stops the music.
    static void setBgmVolume(float volume);
    static void playSE(int id);
    static void playSE(int id, bool loop);
    // Stops the last start of effect id.
    static void stopSe(int id);
    static std::string getFullPath(const char* file);

  private:
    // The table's file for id, or "" (logged) when the table or the entry is missing.
    static std::string fileForId(int id);
};
