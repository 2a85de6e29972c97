// The open level as level text on the clipboard, and back.
#pragma once

#include <cstddef>
#include <string>

// The open level in the level text form, with its fewest moves when the
// verdict knows them. False when there is no level.
bool LE_level_text(std::string *out);
// Replaces the open level with the level in `text`, checked as the pack tool
// checks a level text, and with a player. False, with the open level exactly
// as it was and the reason in capitals in `why`, when it is not one.
bool LE_paste_level_text(const char *text, char *why, std::size_t why_size);
// Ctrl+C copies the open level, Ctrl+V pastes one; the message panel says how
// it went.
void _LE_clipboard_keys();
