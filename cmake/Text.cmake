# Text shaping and glyph rasterising: FreeType, HarfBuzz and FriBidi.
pkg_check_modules(TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz fribidi)
target_link_libraries(coverline_platform PUBLIC PkgConfig::TEXT)
