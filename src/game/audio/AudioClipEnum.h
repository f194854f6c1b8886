#pragma once
// The one vocabulary of sound requests: every part of the game asks the sound manager for a
// sound by one of these, and the manager decides the source, clip, volume and fade. The
// numbers are fixed: tuning and templates store them.

namespace rivulet::game {

enum class AudioClipEnum : int {
    ArcwayTap = 0,
    CloudsIn = 1,
    CloudsOut = 2,
    WaterMill = 3,
    WaterStreamIn = 4,
    WaterStreamOut = 5,
    WaterFallIn = 6,
    WaterFallOut = 7,
    GameMusic = 8,
    MenuMusic = 9,
    WinGame = 10,
    FirstStar = 11,
    SecondStar = 12,
    ThirdStar = 13,
    ArcwayFinishRotate = 14,
};

enum class AudioFade : int { FadeIn = 0, FadeOut = 1 };

} // namespace rivulet::game
