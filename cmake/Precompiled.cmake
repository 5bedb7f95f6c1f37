# Precompiled headers: the standard and Qt headers (and, for the tests, GoogleTest and QtTest) that
# nearly every unit includes are parsed once per target instead of once per unit. A unit still includes
# what it uses itself; the list only has to stay true to what is common, not complete.
set(SELVANE_PCH_STD
  <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <set> <string>
  <utility> <vector>)
set(SELVANE_PCH_QT_CORE
  <QtCore/QByteArray> <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList>
  <QtCore/QTimer> <QtCore/QVariant>)
set(SELVANE_PCH_QT_WIDGETS
  <QtGui/QAction> <QtGui/QColor> <QtGui/QFont> <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMenu>
  <QtWidgets/QPushButton> <QtWidgets/QWidget>)
set(SELVANE_PCH_TESTS <gtest/gtest.h> <QtTest/QTest>)

# What the precompiled headers are made of besides the list and the compile line: the compiler and the
# installed packages whose headers they read. On Debian each package's list of file checksums says
# exactly that; elsewhere the stamp is empty.
set(_selvane_pch_stamp "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
set(_selvane_pch_packages qt6-base-dev libgtest-dev libstdc++-12-dev libc6-dev)
set(_selvane_pch_complete TRUE)
foreach(package ${_selvane_pch_packages})
  file(GLOB sums "/var/lib/dpkg/info/${package}.md5sums" "/var/lib/dpkg/info/${package}:*.md5sums")
  if(NOT sums)
    set(_selvane_pch_complete FALSE)
  endif()
  foreach(f ${sums})
    file(SHA256 "${f}" h)
    string(APPEND _selvane_pch_stamp " ${package}=${h}")
  endforeach()
endforeach()

# A compiled header is not the same bytes from one compile to the next, so a compiler cache that hashed
# it would miss every unit of a clone in another folder. Beside each one lies its checksum file
# (<header>.gch.sum, <header>.pch.sum), which ccache hashes instead (pch_external_checksum, set in
# Ccache.cmake): the header list and the stamp above. The compile line of each unit is hashed as well, so
# flags, definitions and include folders count too. Without the package lists no checksum file is written,
# and ccache hashes the compiled header itself.
function(_selvane_pch_checksum target headers)
  if(NOT _selvane_pch_complete)
    return()
  endif()
  string(SHA256 sum "${headers};${_selvane_pch_stamp}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir")
  foreach(ext gch pch)
    file(CONFIGURE OUTPUT "${dir}/cmake_pch.hxx.${ext}.sum" CONTENT "${sum}\n" @ONLY)
  endforeach()
endfunction()

# selvane_precompile(target [WIDGETS] [TESTS]): the standard and Qt Core list, with the widget and the
# test lists when asked for.
function(selvane_precompile target)
  cmake_parse_arguments(PCH "WIDGETS;TESTS" "" "" ${ARGN})
  set(headers ${SELVANE_PCH_STD} ${SELVANE_PCH_QT_CORE})
  if(PCH_WIDGETS)
    list(APPEND headers ${SELVANE_PCH_QT_WIDGETS})
  endif()
  if(PCH_TESTS)
    list(APPEND headers ${SELVANE_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  _selvane_pch_checksum(${target} "${headers}")
endfunction()

# Clang's compile line names the header as "-Xclang -include -Xclang <header>", a path the compiler
# cache cannot make relative to the source root, so a clone in another folder missed every unit that
# uses a precompiled header. The driver's own -include finds the compiled header beside it (<header>.pch)
# and ccache sees the same.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()
