// Temporary: audio lands in the next commit.
#include "rl_internal.h"
#include "rl_test.h"
void rl_audio_frame_end(void) {}
void InitAudioDevice(void) {}
void CloseAudioDevice(void) {}
bool IsAudioDeviceReady(void) { return false; }
void SetMasterVolume(float) {}
Sound LoadSound(const char *) { return Sound{}; }
bool IsSoundValid(Sound) { return false; }
void UnloadSound(Sound) {}
void PlaySound(Sound) {}
void StopSound(Sound) {}
bool IsSoundPlaying(Sound) { return false; }
Music LoadMusicStream(const char *) { return Music{}; }
bool IsMusicValid(Music) { return false; }
void UnloadMusicStream(Music) {}
void PlayMusicStream(Music) {}
bool IsMusicStreamPlaying(Music) { return false; }
void UpdateMusicStream(Music) {}
void StopMusicStream(Music) {}
void PauseMusicStream(Music) {}
void ResumeMusicStream(Music) {}
void SetMusicVolume(Music, float) {}
void SetMusicPan(Music, float) {}
float GetMusicTimeLength(Music) { return 0; }
float GetMusicTimePlayed(Music) { return 0; }
unsigned long long RLT_GetMusicFramesFed(Music) { return 0; }
void OpenURL(const char *) {}
