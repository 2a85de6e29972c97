// A raylib-style interface over SDL2: the game speaks raylib's names, types,
// constants and documented behaviour, and this layer carries them out on SDL2,
// SDL_mixer and stb. Only the files of this folder include SDL.
#pragma once

#include <stdbool.h>

// ---------------------------------------------------------------- types

typedef struct Vector2 {
    float x;
    float y;
} Vector2;

typedef struct Rectangle {
    float x;
    float y;
    float width;
    float height;
} Rectangle;

typedef struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
} Color;

// Pixel data in memory. The layer keeps every image as 8-bit RGBA.
typedef struct Image {
    void *data;
    int width;
    int height;
    int mipmaps;
    int format;
} Image;

// A texture on the renderer; id 0 means "no texture".
typedef struct Texture {
    unsigned int id;
    int width;
    int height;
    int mipmaps;
    int format;
} Texture;
typedef Texture Texture2D;

typedef struct GlyphInfo {
    int value;    // Unicode codepoint
    int offsetX;  // offset from the pen position to the glyph's left edge
    int offsetY;  // offset from the line top to the glyph's top edge
    int advanceX; // advance to the next glyph (0: use the rectangle's width)
    Image image;  // the glyph's own pixels
} GlyphInfo;

typedef struct Font {
    int baseSize;      // size the glyphs were rasterized at
    int glyphCount;    // number of glyphs
    int glyphPadding;  // padding around each glyph in the atlas
    Texture2D texture; // atlas
    Rectangle *recs;   // each glyph's rectangle in the atlas
    GlyphInfo *glyphs; // each glyph's metrics
} Font;

typedef struct AudioStream {
    void *buffer; // owned by the layer
    unsigned int sampleRate;
    unsigned int sampleSize;
    unsigned int channels;
} AudioStream;

typedef struct Sound {
    AudioStream stream;
    unsigned int frameCount;
} Sound;

typedef struct Music {
    AudioStream stream;
    unsigned int frameCount;
    bool looping;
    int ctxType;
    void *ctxData; // owned by the layer
} Music;

// ---------------------------------------------------------------- constants

#define PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 7

#define FLAG_BORDERLESS_WINDOWED_MODE 0x00008000

#define FONT_DEFAULT 0
#define FONT_BITMAP 1
#define FONT_SDF 2

enum KeyboardKey {
    KEY_NULL = 0,
    KEY_APOSTROPHE = 39,
    KEY_COMMA = 44,
    KEY_MINUS = 45,
    KEY_PERIOD = 46,
    KEY_SLASH = 47,
    KEY_ZERO = 48,
    KEY_ONE = 49,
    KEY_TWO = 50,
    KEY_THREE = 51,
    KEY_FOUR = 52,
    KEY_FIVE = 53,
    KEY_SIX = 54,
    KEY_SEVEN = 55,
    KEY_EIGHT = 56,
    KEY_NINE = 57,
    KEY_SEMICOLON = 59,
    KEY_EQUAL = 61,
    KEY_A = 65,
    KEY_B = 66,
    KEY_C = 67,
    KEY_D = 68,
    KEY_E = 69,
    KEY_F = 70,
    KEY_G = 71,
    KEY_H = 72,
    KEY_I = 73,
    KEY_J = 74,
    KEY_K = 75,
    KEY_L = 76,
    KEY_M = 77,
    KEY_N = 78,
    KEY_O = 79,
    KEY_P = 80,
    KEY_Q = 81,
    KEY_R = 82,
    KEY_S = 83,
    KEY_T = 84,
    KEY_U = 85,
    KEY_V = 86,
    KEY_W = 87,
    KEY_X = 88,
    KEY_Y = 89,
    KEY_Z = 90,
    KEY_LEFT_BRACKET = 91,
    KEY_BACKSLASH = 92,
    KEY_RIGHT_BRACKET = 93,
    KEY_GRAVE = 96,
    KEY_SPACE = 32,
    KEY_ESCAPE = 256,
    KEY_ENTER = 257,
    KEY_TAB = 258,
    KEY_BACKSPACE = 259,
    KEY_INSERT = 260,
    KEY_DELETE = 261,
    KEY_RIGHT = 262,
    KEY_LEFT = 263,
    KEY_DOWN = 264,
    KEY_UP = 265,
    KEY_PAGE_UP = 266,
    KEY_PAGE_DOWN = 267,
    KEY_HOME = 268,
    KEY_END = 269,
    KEY_CAPS_LOCK = 280,
    KEY_SCROLL_LOCK = 281,
    KEY_NUM_LOCK = 282,
    KEY_PRINT_SCREEN = 283,
    KEY_PAUSE = 284,
    KEY_F1 = 290,
    KEY_F2 = 291,
    KEY_F3 = 292,
    KEY_F4 = 293,
    KEY_F5 = 294,
    KEY_F6 = 295,
    KEY_F7 = 296,
    KEY_F8 = 297,
    KEY_F9 = 298,
    KEY_F10 = 299,
    KEY_F11 = 300,
    KEY_F12 = 301,
    KEY_LEFT_SHIFT = 340,
    KEY_LEFT_CONTROL = 341,
    KEY_LEFT_ALT = 342,
    KEY_LEFT_SUPER = 343,
    KEY_RIGHT_SHIFT = 344,
    KEY_RIGHT_CONTROL = 345,
    KEY_RIGHT_ALT = 346,
    KEY_RIGHT_SUPER = 347,
    KEY_KB_MENU = 348,
    KEY_KP_0 = 320,
    KEY_KP_1 = 321,
    KEY_KP_2 = 322,
    KEY_KP_3 = 323,
    KEY_KP_4 = 324,
    KEY_KP_5 = 325,
    KEY_KP_6 = 326,
    KEY_KP_7 = 327,
    KEY_KP_8 = 328,
    KEY_KP_9 = 329,
    KEY_KP_DECIMAL = 330,
    KEY_KP_DIVIDE = 331,
    KEY_KP_MULTIPLY = 332,
    KEY_KP_SUBTRACT = 333,
    KEY_KP_ADD = 334,
    KEY_KP_ENTER = 335,
    KEY_KP_EQUAL = 336,
};

enum MouseButton {
    MOUSE_BUTTON_LEFT = 0,
    MOUSE_BUTTON_RIGHT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
    MOUSE_BUTTON_SIDE = 3,
    MOUSE_BUTTON_EXTRA = 4,
    MOUSE_BUTTON_FORWARD = 5,
    MOUSE_BUTTON_BACK = 6,
};

enum GamepadButton {
    GAMEPAD_BUTTON_UNKNOWN = 0,
    GAMEPAD_BUTTON_LEFT_FACE_UP = 1,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT = 2,
    GAMEPAD_BUTTON_LEFT_FACE_DOWN = 3,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT = 4,
    GAMEPAD_BUTTON_RIGHT_FACE_UP = 5,
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT = 6,
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN = 7,
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT = 8,
    GAMEPAD_BUTTON_LEFT_TRIGGER_1 = 9,
    GAMEPAD_BUTTON_LEFT_TRIGGER_2 = 10,
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1 = 11,
    GAMEPAD_BUTTON_RIGHT_TRIGGER_2 = 12,
    GAMEPAD_BUTTON_MIDDLE_LEFT = 13,
    GAMEPAD_BUTTON_MIDDLE = 14,
    GAMEPAD_BUTTON_MIDDLE_RIGHT = 15,
    GAMEPAD_BUTTON_LEFT_THUMB = 16,
    GAMEPAD_BUTTON_RIGHT_THUMB = 17,
};

enum GamepadAxis {
    GAMEPAD_AXIS_LEFT_X = 0,
    GAMEPAD_AXIS_LEFT_Y = 1,
    GAMEPAD_AXIS_RIGHT_X = 2,
    GAMEPAD_AXIS_RIGHT_Y = 3,
    GAMEPAD_AXIS_LEFT_TRIGGER = 4,
    GAMEPAD_AXIS_RIGHT_TRIGGER = 5,
};

#ifdef __cplusplus
#define RL_COLOR(r, g, b, a)                                                                       \
    Color { r, g, b, a }
#else
#define RL_COLOR(r, g, b, a) ((Color){r, g, b, a})
#endif

#define LIGHTGRAY RL_COLOR(200, 200, 200, 255)
#define GRAY RL_COLOR(130, 130, 130, 255)
#define DARKGRAY RL_COLOR(80, 80, 80, 255)
#define YELLOW RL_COLOR(253, 249, 0, 255)
#define GOLD RL_COLOR(255, 203, 0, 255)
#define ORANGE RL_COLOR(255, 161, 0, 255)
#define PINK RL_COLOR(255, 109, 194, 255)
#define RED RL_COLOR(230, 41, 55, 255)
#define MAROON RL_COLOR(190, 33, 55, 255)
#define GREEN RL_COLOR(0, 228, 48, 255)
#define LIME RL_COLOR(0, 158, 47, 255)
#define DARKGREEN RL_COLOR(0, 117, 44, 255)
#define SKYBLUE RL_COLOR(102, 191, 255, 255)
#define BLUE RL_COLOR(0, 121, 241, 255)
#define DARKBLUE RL_COLOR(0, 82, 172, 255)
#define PURPLE RL_COLOR(200, 122, 255, 255)
#define VIOLET RL_COLOR(135, 60, 190, 255)
#define DARKPURPLE RL_COLOR(112, 31, 126, 255)
#define BEIGE RL_COLOR(211, 176, 131, 255)
#define BROWN RL_COLOR(127, 106, 79, 255)
#define DARKBROWN RL_COLOR(76, 63, 47, 255)
#define WHITE RL_COLOR(255, 255, 255, 255)
#define BLACK RL_COLOR(0, 0, 0, 255)
#define BLANK RL_COLOR(0, 0, 0, 0)
#define MAGENTA RL_COLOR(255, 0, 255, 255)
#define RAYWHITE RL_COLOR(245, 245, 245, 255)

// ---------------------------------------------------------------- window and frames

void InitWindow(int width, int height, const char *title);
void CloseWindow(void);
bool WindowShouldClose(void);
bool IsWindowReady(void);
bool IsWindowFullscreen(void);
bool IsWindowState(unsigned int flag);
void ToggleBorderlessWindowed(void); // borderless full screen at the desktop's size, and back
// Not raylib's: whether the window may go full screen only in answer to the
// player's own key press, click or tap, as a browser rules. A program that
// would start full screen must then offer it rather than ask at once: a
// request made with no input before it is refused.
bool IsFullscreenGestureNeeded(void);
// Not raylib's: a thread the program started itself calls this last when it
// used the layer's loaders, so that the backend lets go of what it keeps for
// each thread (SDL's error text); threads the layer starts do it themselves.
void ReleaseThreadResources(void);

int GetScreenWidth(void);
int GetScreenHeight(void);
// The pixels the window (or the browser's page) shows now: upright when the
// height is the larger, whatever the logical frame inside.
int GetRenderWidth(void);
int GetRenderHeight(void);
void SetTargetFPS(int fps);
float GetFrameTime(void);
double GetTime(void);
void BeginDrawing(void);
void EndDrawing(void);
void ClearBackground(Color color);

// ---------------------------------------------------------------- drawing

void DrawRectangle(int posX, int posY, int width, int height, Color color);
void DrawRectangleRec(Rectangle rec, Color color);
void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color);
void DrawTexture(Texture2D texture, int posX, int posY, Color tint);
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint);
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint);
Color Fade(Color color, float alpha);

// ---------------------------------------------------------------- images and textures

Image LoadImage(const char *fileName);
Image GenImageColor(int width, int height, Color color);
void ImageDrawPixel(Image *dst, int posX, int posY, Color color);
bool ExportImage(Image image, const char *fileName); // PNG
void UnloadImage(Image image);
Texture2D LoadTexture(const char *fileName);
Texture2D LoadTextureFromImage(Image image);
void UnloadTexture(Texture2D texture);
bool IsTextureValid(Texture2D texture);

// ---------------------------------------------------------------- text

Font GetFontDefault(void);
GlyphInfo *LoadFontData(const unsigned char *fileData, int dataSize, int fontSize,
                        const int *codepoints, int codepointCount, int type, int *glyphCount);
void UnloadFontData(GlyphInfo *glyphs, int glyphCount);
Image GenImageFontAtlas(const GlyphInfo *glyphs, Rectangle **glyphRecs, int glyphCount,
                        int fontSize, int padding, int packMethod);
void UnloadFont(Font font);
void DrawText(const char *text, int posX, int posY, int fontSize, Color color);
void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing,
                Color tint);
int MeasureText(const char *text, int fontSize);
Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing);
int GetGlyphIndex(Font font, int codepoint);

// ---------------------------------------------------------------- audio

void InitAudioDevice(void);
void CloseAudioDevice(void);
bool IsAudioDeviceReady(void);
void SetMasterVolume(float volume);

Sound LoadSound(const char *fileName);
bool IsSoundValid(Sound sound);
void UnloadSound(Sound sound);
void PlaySound(Sound sound);
void StopSound(Sound sound);
bool IsSoundPlaying(Sound sound);

Music LoadMusicStream(const char *fileName);
bool IsMusicValid(Music music);
void UnloadMusicStream(Music music);
void PlayMusicStream(Music music);
bool IsMusicStreamPlaying(Music music);
void UpdateMusicStream(Music music);
void StopMusicStream(Music music);
void PauseMusicStream(Music music);
void ResumeMusicStream(Music music);
void SetMusicVolume(Music music, float volume);
void SetMusicPan(Music music, float pan);
float GetMusicTimeLength(Music music);
float GetMusicTimePlayed(Music music);

// ---------------------------------------------------------------- input

bool IsKeyPressed(int key);
bool IsKeyPressedRepeat(int key);
bool IsKeyDown(int key);
bool IsKeyReleased(int key);
bool IsKeyUp(int key);
int GetKeyPressed(void);
int GetCharPressed(void);

bool IsGamepadAvailable(int gamepad);
bool IsGamepadButtonPressed(int gamepad, int button);
bool IsGamepadButtonDown(int gamepad, int button);
bool IsGamepadButtonReleased(int gamepad, int button);
int GetGamepadButtonPressed(void);
float GetGamepadAxisMovement(int gamepad, int axis);

Vector2 GetMousePosition(void);
bool IsMouseButtonPressed(int button);
bool IsMouseButtonDown(int button);
bool IsMouseButtonReleased(int button);

// Fingers on a touch screen, in logical pixels. The first finger down also
// moves the mouse and holds its left button, so that a tap is a click.
int GetTouchPointCount(void);
int GetTouchPointId(int index);
Vector2 GetTouchPosition(int index);
int GetTouchX(void);
int GetTouchY(void);

// ---------------------------------------------------------------- files and system

unsigned char *LoadFileData(const char *fileName, int *dataSize);
void UnloadFileData(unsigned char *data);
bool SaveFileData(const char *fileName, void *data, int dataSize);
bool SaveFileText(const char *fileName, const char *text);
bool FileExists(const char *fileName);
void OpenURL(const char *url);
// The system clipboard's text. GetClipboardText answers an empty text when the
// clipboard holds none (or, in the browser, until the page has been given a
// paste); its text stays valid until the next call.
void SetClipboardText(const char *text);
const char *GetClipboardText(void);

// Not raylib's: whether the files the program saves are kept. A desktop's
// always are; a browser may refuse a page its store, or fail to write it.
typedef enum {
    STORE_KEPT = 0,    // saved files are kept for the next visit
    STORE_REFUSED = 1, // the store could not be opened: nothing saved outlives the visit
    STORE_FAILING = 2, // writing the store failed again and again; still retried
} StoreState;
int GetStoreState(void);
