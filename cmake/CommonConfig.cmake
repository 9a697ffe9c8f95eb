# One interface target carries the language standard, the warnings and the Qt
# hygiene defines for every target of the project. The include paths are the
# layers' own (cmake/Layers.cmake), not one root shared by all.
add_library(dustrel_common INTERFACE)
target_compile_features(dustrel_common INTERFACE cxx_std_20)
target_compile_options(dustrel_common INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Wcast-align -Wimplicit-fallthrough -Wformat=2
  -Wshadow -Wold-style-cast -Woverloaded-virtual -Wcast-qual)
target_compile_definitions(dustrel_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  _FILE_OFFSET_BITS=64)

if(DUSTREL_SANITIZE)
  target_compile_options(dustrel_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(dustrel_common INTERFACE -fsanitize=address,undefined)
endif()

if(DUSTREL_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs add the driver.
  target_compile_options(dustrel_common INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(dustrel_common INTERFACE -fsanitize=address,undefined)
endif()
