// The test hooks every backend offers, the browser's page among their users:
// frames counted, drawing skipped, files read. The desktop's own hooks
// (scripted input, headless drivers, read-back) are in its rl_test.h.
#pragma once

// true: clearing, shapes, textures and text draw nothing, while frames are
// still begun, presented, counted, hooked and polled. For long scripted runs
// whose pictures nobody looks at; software drawing dominates their time.
void RLT_SetDrawingSkipped(bool skipped);

// Frames completed by EndDrawing since the window opened (1 after the first).
int RLT_GetFrameCount(void);

// Called with the name of every file a loader of the layer reads (whole
// files, and with them pictures and fonts; sounds; music streams), before it
// is opened, whether or not it exists. Tests use it to learn which files the
// game really loads. NULL removes it.
typedef void (*RLT_FileReadHook)(const char *fileName, void *user);
void RLT_SetFileReadHook(RLT_FileReadHook hook, void *user);
