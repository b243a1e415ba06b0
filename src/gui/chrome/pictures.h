#pragma once

namespace lingbo
{

// Registers the compiled-in pictures and icon font (":/image/..."). Resources of a
// static library are not registered on their own; safe to call more than once.
void initPictureResources();

} // namespace lingbo
