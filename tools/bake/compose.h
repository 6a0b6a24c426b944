// Putting the resources together the way the show will, for the previews and for the rules that
// judge the result (a slogan drawn into the end picture, the menu with its sprites and titles).
// Plain copies of the drawing rules, with none of the show's motion or timing.
#pragma once

#include "bake/resource_set.h"

#include <string>

namespace bake {

inline constexpr int SLOGAN_FIRST_ROW = 135; // line 2 at row 145
inline constexpr int SLOGAN_COLUMN = 20;
inline constexpr int TOP_SPRITE_X = 45, TOP_SPRITE_Y = 0;
inline constexpr int RIGHT_SPRITE_X = 231, RIGHT_SPRITE_Y = 30;

// Every non-zero sprite pixel over a target pixel below `threshold`; rows below 198 are cut.
void draw_sprite_into(Image& target, const Image& sprite, int x, int y, int threshold = 255);
// `text` in TEXT_FONT from image offset `offset`, 9 pixels per character, transparent 0 bytes.
void draw_text_into(Image& target, const std::string& text, int offset,
                    const std::vector<std::uint8_t>& text_font);

// MENU_PICTURE after the start-up composition: the two large sprites, then the nine titles.
Image composed_menu(const ResourceSet& set);
// END_PICTURE's pixels with slogan `slogan` (0..11) drawn in.
Image end_with_slogan(const ResourceSet& set, int slogan);

} // namespace bake
