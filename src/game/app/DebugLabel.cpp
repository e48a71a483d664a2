/*
 * Supplies the fixed rectangle and font size to AppPlatform's label call.
 */
#include "game/app/DebugLabel.h"

#include "game/app/AppPlatform.h"

void DebugLabel::Draw(const std::string& text) { AppPlatform::DrawDebugLabel(text, kX, kY, kWidth, kHeight, kFontSize); }
