# The window, input and sound device (SDL2), the renderer (OpenGL, loaded at
# run time through SDL, so only the headers are needed) and PNG screenshots.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(PNG REQUIRED)
find_path(GL_COREARB_INCLUDE_DIR GL/glcorearb.h REQUIRED)
target_include_directories(coverline_platform PUBLIC ${GL_COREARB_INCLUDE_DIR})
target_link_libraries(coverline_platform PUBLIC PkgConfig::SDL2 PNG::PNG ${CMAKE_DL_LIBS})
