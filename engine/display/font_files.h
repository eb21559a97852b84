#pragma once

#include <functional>
#include <string>

namespace engine {

// The file of a font family the game carries (in `fonts/` of the resource
// folder), or "" when it carries no such family or, for `japanese` text, the
// family has no Japanese in it. A family named a stand-in answers with the
// file of the family it stands in for.
std::string carriedFontFile(const std::string& family, bool japanese);

// Texts in `family`, which is not carried, are drawn with the carried
// `carried` (a number font of the phones, drawn with a free font here).
void standInFont(const std::string& family, const std::string& carried);

// Where the Japanese font comes after the start (the browser fetches it):
// while its file is not there yet it counts as not carried, and
// askForJapaneseFont() calls `fetch`. Without one the file is taken to be there.
void fetchJapaneseFontWith(std::function<void()> fetch);
// Whether the Japanese font is still to come: a fetch is set and its file is not there.
bool japaneseFontToCome();
// Calls the fetch while the font is still to come (the fetch asks only once at a time).
void askForJapaneseFont();

}  // namespace engine
