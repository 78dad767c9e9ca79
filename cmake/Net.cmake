# The HTTP client (libcurl) and the picture decoders behind it: giflib for
# still and animated GIFs, libjpeg for JPEG (PNG comes with the window's libpng).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
find_package(JPEG REQUIRED)
find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
find_library(GIF_LIBRARY NAMES gif REQUIRED)
target_include_directories(coverline_platform SYSTEM PRIVATE ${GIF_INCLUDE_DIR})
target_link_libraries(coverline_platform PUBLIC PkgConfig::CURL JPEG::JPEG ${GIF_LIBRARY})
